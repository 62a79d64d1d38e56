#!/usr/bin/env bash
# A problem whose output file is a fifo that nobody reads neither stalls the
# batch nor leaves its writer behind: the file is reported lost at once, the
# next problem is solved, the batch ends with 1 well before its overall
# limit, and no process of the run is left. And a writer held by a fifo
# whose reader has stopped reading does not outlive its solver by more than
# a few seconds. Both batch modes, each run in a session of its own (its
# processes are those of its group).
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'exec 3>&- 2> /dev/null; rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
mkfifo "$work/nobody.out"
write_batch_problems "$work/batch.txt" 20 10 "$work/chain.p" "$work/nobody.out" "$work/chain.p" "$work/chain.out"

write_batch_file "$work/stalled.txt" 30 60 "$work/chain.p" "$work/nobody.out"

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

  # A reader that never reads: the writer blocks once the fifo is full.
  exec 3<> "$work/nobody.out"
  setsid "$prover" --mode "$mode" --input_file "$work/stalled.txt" > "$work/out" 2> "$work/err" 3>&- &
  pid=$!
  writer=$(await_blocked_writer "$work/out")
  # On a loaded machine the writer may already have been cut as stalled.
  if [[ -z $writer ]] && ! grep -q "its writer was stopped or copied nothing for" "$work/err"; then
    echo "$mode: the writer did not block on the fifo"
    status=1
  fi
  kill -9 "$(sed -n 's/^solver pid //p' "$work/out")"
  if ! await_group_end "$pid"; then
    echo "$mode: processes left after the solver ended:"
    group_processes "$pid"
    status=1
  fi
  kill -9 -- "-$pid" 2> /dev/null
  wait "$pid"
  exec 3>&-
done
exit $status
