#!/usr/bin/env bash
# Each problem's lost output file is told for that problem, whatever the
# others lose meanwhile: the chain problem's proof goes into a fifo read at
# 20 kB/s, the trivial problem after it has its output file in a folder
# that does not exist, and the chain problem's solver is killed while it
# still delivers, after the trivial problem has ended. Standard error
# names both problems' files, and the batch ends with 1. casc_ltb in a
# session of its own (its processes are those of its group).
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
copier=
trap '[[ -n $copier ]] && kill "$copier" 2> /dev/null; rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
printf '%s\n' "fof(a, axiom, q)." "fof(goal, conjecture, q)." > "$work/trivial.p"
mkfifo "$work/chain.out"
write_batch_problems "$work/batch.txt" 20 60 "$work/chain.p" "$work/chain.out" "$work/trivial.p" \
  "$work/missing/trivial.out"

status=0
start_slow_reader 20000 "$work/copy" "$work/chain.out"
setsid "$prover" --mode casc_ltb --input_file "$work/batch.txt" > "$work/out" 2> "$work/err" &
pid=$!
solver=
for _ in $(seq 1 600); do
  if grep -q "^% SZS status Ended for $work/trivial.p\$" "$work/out"; then
    solver=$(grep -m 1 "^solver pid " "$work/out")
    solver=${solver#solver pid }
    break
  fi
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.05
done
if [[ -z $solver ]] || ! kill -0 "$solver" 2> /dev/null; then
  echo "skipped: the chain problem's solver was not still delivering when the trivial problem ended"
  kill -9 -- "-$pid" 2> /dev/null
  exit 77
fi
kill -9 "$solver"
await_process_end "$pid" 600
kill -9 "$pid" 2> /dev/null
wait "$pid"
code=$?
kill "$copier" 2> /dev/null
wait "$copier" 2> /dev/null
copier=
if ! grep -q "^Cannot .* output file $work/chain.out of problem $work/chain.p: " "$work/err"; then
  fail "the chain problem's lost file was not told: $(cat "$work/err")"
fi
if ! grep -q "^Cannot .* output file $work/missing/trivial.out of problem $work/trivial.p: " "$work/err"; then
  fail "the trivial problem's lost file was not told: $(cat "$work/err")"
fi
[[ $code == 1 ]] || fail "exit code $code, 1 expected"
if ! await_group_end "$pid" 50; then
  fail "processes of the run left after its end: $(group_processes "$pid")"
  kill -9 -- "-$pid" 2> /dev/null
fi
exit $status
