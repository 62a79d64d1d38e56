#!/usr/bin/env bash
# A writer whose solver was killed while the writer was held by its output
# file (a fifo whose reader has stopped reading) is cut a few seconds later;
# the writer reports that itself, naming the file and the problem, and the
# batch, which has solved another problem meanwhile, ends with exit code 1.
# A solver ended by SIGTERM instead cuts such a writer as stalled at its
# exit, and reports it as that.
# Both batch modes, each run in a session of its own (its processes are
# those of its group).
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
endless=$(cd "$(dirname "$0")/../tools/casc" && pwd)/endless.p
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'exec 3>&- 2> /dev/null; rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
cp "$endless" "$work/endless.p"
mkfifo "$work/stalled.out"
write_batch_problems "$work/batch.txt" 8 60 "$work/chain.p" "$work/stalled.out" "$work/endless.p" "$work/endless.out"

status=0
for mode in casc_ltb casc_simple_ltb; do
for signal in KILL TERM; do
  # A reader that never reads: the writer blocks once the fifo is full.
  exec 3<> "$work/stalled.out"
  setsid "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2> "$work/err" 3>&- &
  pid=$!
  writer=$(await_blocked_writer "$work/out")
  # On a loaded machine the writer may already have been cut as stalled.
  if [[ -z $writer ]] && ! grep -q "its writer was stopped or copied nothing for" "$work/err"; then
    echo "$mode: the writer did not block on the fifo"
    status=1
  fi
  kill -"$signal" "$(sed -n 's/^solver pid //p' "$work/out" | head -1)"
  await_process_end "$pid" 600
  kill -9 -- "-$pid" 2> /dev/null
  wait "$pid"
  code=$?
  exec 3>&-
  report="Cannot write output file $work/stalled.out of problem $work/chain.p: its copy was cut after its solver ended"
  stalled="Cannot write output file $work/stalled.out of problem $work/chain.p: its writer was stopped or copied nothing for 2 s"
  [[ $signal == TERM ]] && report=$stalled
  if [[ $code != 1 ]] || ! grep -qxF -e "$report" -e "$stalled" "$work/err" ||
    grep -q "did not end after its solver" "$work/err"; then
    echo "$mode, SIG$signal: exit code $code, expected 1 and \"$report\" on standard error; it has:"
    cat "$work/err"
    status=1
  fi
  grep -qx "% SZS status Started for $work/endless.p" "$work/out" || {
    echo "$mode, SIG$signal: the second problem did not run"
    status=1
  }
done
done
exit $status
