#!/usr/bin/env bash
# A solver's lines on standard output stand between its problem's
# "solver pid" line and its status line: 40 problems that the lexer refuses
# at once (their solvers print the error right after their start), in both
# batch modes, a few runs each, some pinned to one processor (where a
# forked solver tends to run before its parent). Every problem's lines come
# in the order Started, solver pid, the solver's own lines (the lexer's
# error among them), GaveUp, Ended; no line stands outside a problem's
# window but the final count.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=()
for i in $(seq 1 40); do
  printf "fof(a, axiom, 'q\x0b').\n" > "$work/p$i.p"
  args+=("$work/p$i.p" "$work/p$i.out")
done
write_batch_problems "$work/batch.txt" 10 60 "${args[@]}"
cpu=$(awk '/^Cpus_allowed_list/ { split($2, first, "[,-]"); print first[1] }' /proc/self/status)

# The first line out of order in the output, with its number; empty when
# every problem's lines are in order.
misplaced() {
  awk -v count=40 -v dir="$work" '
    function bad(why) { print NR ": " why ": " $0; found = 1; exit }
    {
      if (state == "idle") {
        if ($0 == "Solved 0 out of " count && next_problem == count) { state = "done"; next }
        if ($0 != "% SZS status Started for " dir "/p" next_problem + 1 ".p") bad("not the next Started line")
        next_problem++; state = "started"; lexer = 0; next
      }
      if (state == "started") {
        if ($0 !~ /^solver pid [0-9]+$/) bad("no solver pid after Started")
        state = "window"; next
      }
      if (state == "window") {
        if ($0 ~ /^% SZS status /) {
          if ($0 != "% SZS status GaveUp for " dir "/p" next_problem ".p") bad("not this problem'"'"'s GaveUp")
          if (!lexer) bad("no lexer error in the window of this problem")
          state = "ended"; next
        }
        if ($0 ~ /^Lexer exception: /) lexer = 1
        next
      }
      if (state == "ended") {
        if ($0 != "% SZS status Ended for " dir "/p" next_problem ".p") bad("no Ended line after GaveUp")
        state = "idle"; next
      }
      bad("after the final count")
    }
    BEGIN { state = "idle"; next_problem = 0 }
    END { if (!found && state != "done") print "end: the output stops in state " state " after problem " next_problem }
  ' "$work/out"
}

status=0
for mode in casc_ltb casc_simple_ltb; do
  for run in $(seq 1 12); do
    pin=()
    ((run <= 9)) && [[ -n $cpu ]] && command -v taskset > /dev/null && pin=(taskset -c "$cpu")
    "${pin[@]}" "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2> "$work/err"
    code=$?
    [[ $code == 0 ]] || fail "$mode run $run: exit code $code"
    where=$(misplaced)
    [[ -z $where ]] || { fail "$mode run $run${pin:+ (one processor)}: $where"; break; }
  done
done
exit $status
