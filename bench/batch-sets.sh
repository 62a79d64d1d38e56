#!/usr/bin/env bash
# Counts the System V semaphore sets that batch runs leave behind, each run
# in an IPC namespace of its own (so only its own sets are counted; this
# needs unshare --ipc), in both batch modes:
#   one     runs of a one-problem batch of a quickly proved theorem
#           (agatha): the slices a success kills were forked a moment before;
#   many    one batch of that many such problems;
#   killed  runs of a batch (agatha, an endless problem, agatha; problem
#           limit 2 s) in a session of its own, in which one process of the
#           run other than the batch process (a solver, writer or slice,
#           picked at random) is SIGKILLed at a random instant from 0 to
#           3 s after the start; the run's processes are given 10 s to end.
#
#   bench/batch-sets.sh [-n ONE] [-m MANY] [-k KILLED] [-j JOBS] [PROVER]
#
# Defaults: -n 100, -m 300, -k 200 (split between the two modes), -j 4;
# PROVER is build/talvoro of this tree. Prints a table per mode (runs,
# runs that left a set, sets left, runs whose exit code was not the
# expected one: 0 for one and many, any for killed) and exits 1 when any
# run left a set or, for one and many, failed.
set -u
one_runs=100
many=300
killed_runs=200
jobs=4
while getopts "n:m:k:j:" option; do
  case $option in
    n) one_runs=$OPTARG ;;
    m) many=$OPTARG ;;
    k) killed_runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
here=$(cd "$(dirname "$0")/.." && pwd)
prover=$(realpath "${1:-$here/build/talvoro}")
[[ -x $prover ]] || { echo "no prover at $prover"; exit 2; }
unshare --ipc true 2> /dev/null || { echo "unshare --ipc is not allowed here"; exit 2; }
source "$here/tests/e2e/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
agatha=$here/examples/agatha.p
endless=$here/tests/tools/casc/endless.p

# one_run KIND MODE INDEX: prints "KIND MODE CODE SETS".
one_run() {
  local kind=$1 mode=$2 index=$3
  local dir=$work/$kind-$mode-$index
  mkdir -p "$dir"
  case $kind in
    one) write_batch_file "$dir/batch.txt" 10 60 "$agatha" "$dir/p.out" ;;
    many)
      local args=()
      for i in $(seq 1 "$many"); do args+=("$agatha" "$dir/p$i.out"); done
      write_batch_problems "$dir/batch.txt" 10 3600 "${args[@]}" ;;
    killed)
      write_batch_problems "$dir/batch.txt" 2 60 "$agatha" "$dir/p1.out" "$endless" "$dir/p2.out" \
        "$agatha" "$dir/p3.out" ;;
  esac
  unshare --ipc bash -c '
    source "$1/tests/e2e/batch_helpers.sh"
    prover=$2 dir=$3 kind=$4 mode=$5
    setsid "$prover" --mode "$mode" --input_file "$dir/batch.txt" > "$dir/stdout" 2> "$dir/stderr" &
    pid=$!
    if [[ $kind == killed ]]; then
      sleep "$((RANDOM % 30))e-1"
      victims=($(ps -eo pgid=,pid= | awk -v g="$pid" "\$1 == g && \$2 != g {print \$2}"))
      ((${#victims[@]} > 0)) && kill -9 "${victims[RANDOM % ${#victims[@]}]}" 2> /dev/null
    fi
    wait "$pid"
    code=$?
    await_group_end "$pid" 100
    kill -9 -- "-$pid" 2> /dev/null
    echo "$kind $mode $code $(ipc_sets)"
  ' _ "$here" "$prover" "$dir" "$kind" "$mode"
  rm -rf "$dir"
}
export -f one_run write_batch_file write_batch_problems
export work agatha endless many prover here

{
  for mode in casc_ltb casc_simple_ltb; do
    for i in $(seq 1 "$one_runs"); do echo "one $mode $i"; done
    echo "many $mode 1"
    for i in $(seq 1 $((killed_runs / 2))); do echo "killed $mode $i"; done
  done
} | xargs -P "$jobs" -n 3 bash -c 'one_run "$@"' _ > "$work/results"

status=0
printf "%-16s %-7s %6s %10s %6s %7s\n" mode kind runs "with sets" sets failed
for mode in casc_ltb casc_simple_ltb; do
  for kind in one many killed; do
    read -r runs with sets failed < <(awk -v m="$mode" -v k="$kind" '
      $1 == k && $2 == m { runs++; if ($4 > 0) with++; sets += $4; if (k != "killed" && $3 != 0) failed++ }
      END { print runs + 0, with + 0, sets + 0, failed + 0 }' "$work/results")
    printf "%-16s %-7s %6d %10d %6d %7d\n" "$mode" "$kind" "$runs" "$with" "$sets" "$failed"
    [[ $sets == 0 && $failed == 0 ]] || status=1
  done
done
exit $status
