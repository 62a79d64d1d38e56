#!/usr/bin/env bash
# A slow reader of one problem's output file does not hold the next
# problem: the chain problem's half-megabyte proof goes into a fifo read at
# 25 kB/s (some twenty seconds), and the trivial problem after it is solved
# while that reader has read less than half of it, within its own time,
# not when the slow file is done. The slow file still gets its whole proof before the overall
# limit, the batch ends with 0 once it has, and no process of the run is
# left. casc_ltb in a session of its own (its processes are those of its
# group); the times are printed.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
[[ -n ${EPOCHREALTIME:-} ]] || { echo "skipped: bash without EPOCHREALTIME"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
copier=
trap '[[ -n $copier ]] && kill "$copier" 2> /dev/null; rm -rf "$work"' EXIT
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }
write_chain_problem "$work/chain.p"
printf '%s\n' "fof(a, axiom, q)." "fof(goal, conjecture, q)." > "$work/trivial.p"
mkfifo "$work/chain.out"
write_batch_problems "$work/batch.txt" 3 60 "$work/chain.p" "$work/chain.out" "$work/trivial.p" "$work/trivial.out"

status=0
start_slow_reader 25000 "$work/copy" "$work/chain.out"
start=$(now_ms)
setsid "$prover" --mode casc_ltb --input_file "$work/batch.txt" > "$work/out" 2> "$work/err" &
pid=$!
# The state looked for: the trivial problem's last status line, or the
# batch's end.
solved_at=
copied=
for _ in $(seq 1 1800); do
  running=no
  kill -0 "$pid" 2> /dev/null && running=yes
  if grep -q "^% SZS status Ended for $work/trivial.p\$" "$work/out"; then
    solved_at=$(($(now_ms) - start))
    copied=$(stat -c %s "$work/copy" 2> /dev/null || echo 0)
    break
  fi
  [[ $running == no ]] && break
  sleep 0.05
done
await_process_end "$pid" 900
ended=$?
wall=$(($(now_ms) - start))
kill -9 "$pid" 2> /dev/null
wait "$pid"
code=$?
wait "$copier"
copier=
total=$(stat -c %s "$work/copy" 2> /dev/null || echo 0)
echo "trivial problem solved at ${solved_at:-never} ms with ${copied:-?} of $total bytes of the slow file read;" \
  "batch ended at $wall ms (overall limit 60 s), exit code $code"
# Half the slow file is some ten seconds of reading.
if [[ -z $solved_at ]] || ((2 * copied >= total)); then
  fail "the trivial problem was not solved before the slow reader had read half its file"
fi
if [[ $ended != 0 || $code != 0 ]] || ! grep -qx 'Solved 2 out of 2' "$work/out"; then
  fail "the batch did not end by itself with 0 and both problems solved"
fi
if [[ $(grep -c '^% SZS status' "$work/copy") != 1 ]] || ! grep -q '^% SZS output end' "$work/copy"; then
  fail "the slow file does not hold one status line and the whole proof"
fi
if ! grep -q '^% SZS output end' "$work/trivial.out"; then
  fail "the trivial problem's file has no proof"
fi
if [[ -s $work/err ]]; then
  fail "standard error is not empty: $(cat "$work/err")"
fi
if ! await_group_end "$pid" 50; then
  fail "processes of the run left after its end: $(group_processes "$pid")"
  kill -9 -- "-$pid" 2> /dev/null
fi
exit $status
