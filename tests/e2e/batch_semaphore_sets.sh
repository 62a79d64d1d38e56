#!/usr/bin/env bash
# Solved batch problems leave no semaphore set: the slices that a success
# kills a moment after their fork (before their own fork handlers may have
# run) hold no reference once the solver has reaped them. Both batch modes:
# three one-problem batches of a quickly proved theorem and one batch of
# eight such problems, each run in an IPC namespace of its own, so that only its
# own sets are counted. A problem whose set cannot be made (a namespace
# that allows none) fails, reported, and the batch ends with exit code 1.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
agatha=$(cd "$(dirname "$0")/../../examples" && pwd)/agatha.p
unshare --ipc true 2> /dev/null || { echo "skipped: cannot make an IPC namespace"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
write_batch_file one.txt 10 60 "$agatha" one.out
args=()
for i in $(seq 1 8); do args+=("$agatha" "many$i.out"); done
write_batch_problems many.txt 10 60 "${args[@]}"

# run MODE BATCH: the exit code and the sets left, as "CODE SETS".
run() {
  unshare --ipc bash -c "source '$(dirname "$0")/batch_helpers.sh'
    '$prover' --mode $1 --input_file $2 > out 2> err; code=\$?
    echo \"\$code \$(ipc_sets)\""
}

status=0
for mode in casc_ltb casc_simple_ltb; do
  left=0
  for _ in $(seq 1 3); do
    read -r code sets < <(run "$mode" one.txt)
    [[ $code == 0 ]] || { echo "$mode: one-problem batch ended with $code"; cat out err; status=1; }
    left=$((left + sets))
  done
  [[ $left == 0 ]] || { echo "$mode: three one-problem batches left $left semaphore sets"; status=1; }
  read -r code sets < <(run "$mode" many.txt)
  grep -qx "Solved 8 out of 8" out || { echo "$mode: the eight-problem batch did not solve all"; cat out; status=1; }
  [[ $code == 0 && $sets == 0 ]] || { echo "$mode: eight-problem batch: exit $code, $sets sets left"; status=1; }
  if unshare --ipc bash -c "echo '250 32000 32 0' > /proc/sys/kernel/sem" 2> /dev/null; then
    unshare --ipc bash -c "echo '250 32000 32 0' > /proc/sys/kernel/sem
      '$prover' --mode $mode --input_file one.txt > out 2> err"
    code=$?
    report="Cannot write output file one.out of problem $agatha: its solver failed: Cannot create semaphore."
    [[ $code == 1 ]] && grep -q "^$report" err ||
      { echo "$mode: without sets: exit $code, standard error:"; cat err; status=1; }
  fi
done
exit $status
