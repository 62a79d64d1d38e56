#!/usr/bin/env bash
# A writer that does not get on holds neither its problem nor the batch:
# - the first problem's writer stopped (SIGSTOP) a moment after its start
#   is continued, and the next problem runs in its own time, its output
#   file written whole and not reported lost, exit 0;
# - a writer held by its output file (a fifo that nobody reads) is cut a
#   few seconds later and its file reported lost; the next problem still
#   runs and its file is whole, exit 1;
# - such a writer stopped for 0.1 s and continued for 0.9 s again and again
#   from outside (job control, a CPU limiter) is cut all the same, counted
#   from its last progress: its problem has its status line (its file
#   lost, as the cut is told) and ends well before the overall limit.
# Both batch modes; the overall limit (60 s) is far from reached.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
endless=$(cd "$(dirname "$0")/../tools/casc" && pwd)/endless.p
agatha=$(cd "$(dirname "$0")/../../examples" && pwd)/agatha.p
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'exec 3>&- 2> /dev/null; rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
mkfifo "$work/stalled.out"
write_batch_problems "$work/stopped.txt" 1 60 "$endless" "$work/endless.out" "$agatha" "$work/agatha.out"
# The chain problem is proved in a fraction of a second, and a batch ends
# a problem at its proof; its limit of 10 s leaves a loaded machine ten
# times that.
write_batch_problems "$work/held.txt" 10 60 "$work/chain.p" "$work/stalled.out" "$agatha" "$work/agatha.out"
write_batch_problems "$work/pulsed.txt" 10 60 "$work/chain.p" "$work/stalled.out" "$agatha" "$work/agatha.out"

# check MODE CASE EXPECTED_CODE: the second problem was solved, its file is
# whole and not reported lost, and the batch ended with the code.
check() {
  local code=$4
  grep -qx "% SZS status Theorem for $agatha" "$work/out" &&
    grep -q "^% SZS output end Proof for agatha" "$work/agatha.out" &&
    ! grep -q "agatha.out" "$work/err" && [[ $code == "$3" ]] ||
    fail "$1, $2: exit $code (expected $3), standard error: $(cat "$work/err")"
}

status=0
for mode in casc_ltb casc_simple_ltb; do
  rm -f "$work/agatha.out"
  "$prover" --mode "$mode" --input_file "$work/stopped.txt" > "$work/out" 2> "$work/err" &
  pid=$!
  for _ in $(seq 1 200); do
    writer=$(sed -n 's/^writer pid //p' "$work/out" | head -1)
    [[ -n $writer ]] && break
    sleep 0.05
  done
  [[ -n $writer ]] && kill -STOP "$writer"
  wait "$pid"
  check "$mode" "stopped writer" 0 $?

  rm -f "$work/agatha.out"
  exec 3<> "$work/stalled.out"
  "$prover" --mode "$mode" --input_file "$work/held.txt" > "$work/out" 2> "$work/err" 3>&-
  code=$?
  exec 3>&-
  check "$mode" "held writer" 1 $code
  grep -q "^Cannot write output file $work/stalled.out of problem $work/chain.p: " "$work/err" ||
    fail "$mode: the held writer's file is not reported lost"

  rm -f "$work/agatha.out"
  exec 3<> "$work/stalled.out"
  start=$SECONDS
  "$prover" --mode "$mode" --input_file "$work/pulsed.txt" > "$work/out" 2> "$work/err" 3>&- &
  pid=$!
  writer=$(await_blocked_writer "$work/out")
  while [[ -n $writer ]] && kill -STOP "$writer" 2> /dev/null; do
    sleep 0.1
    kill -CONT "$writer" 2> /dev/null
    sleep 0.9
    ((SECONDS - start < 60)) || break
  done
  wait "$pid"
  code=$?
  took=$((SECONDS - start))
  exec 3>&-
  check "$mode" "pulsed writer (${took} s)" 1 $code
  grep -qxE "% SZS status (Theorem|GaveUp|Timeout) for $work/chain.p" "$work/out" ||
    fail "$mode: the pulsed writer's problem has no status line"
  grep -qxF "Cannot write output file $work/stalled.out of problem $work/chain.p: its writer was stopped or copied nothing for 2 s" "$work/err" ||
    fail "$mode: the pulsed writer was not cut as stalled; standard error: $(cat "$work/err")"
  # The proof, the stall bound and the writer's linger, with room for a
  # loaded machine; the overall limit is 60 s.
  ((took < 30)) || fail "$mode: the pulsed writer held the batch for $took s"
done
exit $status
