#!/usr/bin/env bash
# A problem whose output file is a fifo that nobody reads neither stalls the
# batch nor leaves its writer behind: the file is reported lost at once, the
# next problem is solved, the batch ends with 1 well before its overall
# limit, and no process of the run is left. Both batch modes, each run in a
# session of its own (its processes are those of its group).
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
mkfifo "$work/nobody.out"
cat > "$work/batch.txt" << BATCH
% SZS start BatchConfiguration
division.category LTB.TEST
limit.time.problem.wc 20
limit.time.overall.wc 10
% SZS end BatchConfiguration
% SZS start BatchIncludes
% SZS end BatchIncludes
% SZS start BatchProblems
$work/chain.p $work/nobody.out
$work/chain.p $work/chain.out
% SZS end BatchProblems
BATCH

status=0
for mode in casc_ltb casc_simple_ltb; do
  rm -f "$work/chain.out"
  setsid "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2> "$work/err" &
  pid=$!
  await_process_end "$pid" 200
  kill -9 "$pid" 2> /dev/null
  wait "$pid"
  code=$?
  if ! await_group_end "$pid"; then
    echo "$mode: processes left after the batch:"
    group_processes "$pid"
    status=1
    kill -9 -- "-$pid" 2> /dev/null
  fi
  report="Cannot open output file $work/nobody.out of problem $work/chain.p: No such device or address"
  if [[ $code != 1 ]] || [[ $(cat "$work/err") != "$report" ]]; then
    echo "$mode: exit code $code, expected 1 and only \"$report\" on standard error; it has:"
    cat "$work/err"
    status=1
  fi
  if ! grep -qx 'Solved 2 out of 2' "$work/out" || ! grep -q '^% SZS output end' "$work/chain.out"; then
    echo "$mode: the second problem was not solved:"
    grep -v '^slice pid ' "$work/out"
    status=1
  fi
done
exit $status
