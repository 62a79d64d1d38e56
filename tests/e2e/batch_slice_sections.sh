#!/usr/bin/env bash
# A batch problem's output file keeps each slice's section in one piece:
# the line with the slice's code, " on " and the problem name, then that
# slice's lines, with no other slice's line among them. SYO623-1 of the
# shared benchmark problems with a problem limit of 2 s (its slices run
# side by side and all end by their limit), and a chain problem under
# --show_active on, whose slices print while one of them finds the proof.
# Both batch modes.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/batch_helpers.sh"
syo=$here/../../../shared/bench/problems/SYO623-1.p

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p" 3000
status=0

# check_sections LABEL FILE NAME: each section of FILE (problem NAME) is
# its code line, then lines of that slice only: its traces ("Active: "
# lines), then one result block, whose first line opens it and after
# which only the block's own lines follow up to the next code line. One
# section may end without its result: the one of a slice ended, while it
# printed, by the win of a proof whose section comes later. Prints the
# first thing wrong, if anything.
check_sections() {
  awk -v name="$3" '
    function result_start(line) {
      return line ~ /^(Refutation found|Refutation not found|Time limit reached!|Memory limit exceeded!|Unknown reason of termination!)/
    }
    function wrong(text) { print "line " NR ": " text; bad = 1; exit }
    $0 ~ (" on " name "$") { if (open && !result) { if (unfinished) wrong("a second section without a result"); unfinished = NR }
                             open = NR; result = 0; next }
    /^% Proof not found in time / { open = 0; next }
    result_start($0) { if (!open) wrong("a result outside any section")
                       if (result) wrong("a second result in the section at line " open)
                       if (unfinished && $0 ~ /^Refutation found/) proved = 1
                       result = 1; next }
    /^Active: / { if (result) wrong("a trace line after the result of the section at line " open) }
    END { if (!bad && unfinished && !proved) { print "the section at line " unfinished " has no result, and no proof follows"; bad = 1 }
          exit bad }' "$2" || echo "$1: sections mixed in $2"
}

for mode in casc_ltb casc_simple_ltb; do
  if [[ -f $syo ]]; then
    write_batch_file "$work/batch.txt" 2 60 "$syo" "$work/syo.out"
    timeout 60 "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2> "$work/err"
    problems=$(check_sections "$mode SYO623-1" "$work/syo.out" SYO623-1)
    [[ -n $problems || $(grep -c " on SYO623-1$" "$work/syo.out") -lt 2 ]] &&
      fail "$mode SYO623-1: not each section together, or not two sections: $problems"
  fi
  write_batch_file "$work/batch.txt" 20 60 "$work/chain.p" "$work/chain.out"
  timeout 60 "$prover" --mode "$mode" --show_active on --input_file "$work/batch.txt" > "$work/out" 2> "$work/err"
  problems=$(check_sections "$mode chain" "$work/chain.out" chain)
  if [[ -n $problems ]] || ! grep -q "^% SZS status Theorem for $work/chain.p" "$work/out"; then
    fail "$mode chain: not proved, or not each section together: $problems"
  fi
done
exit $status
