#!/usr/bin/env bash
# No text of a problem passes for the marks by which a slice tells its
# watcher where its result begins and where its proof is whole: with NUL
# bytes followed by those marks' letters in its quoted names, a problem
# that has no proof (its conjecture does not follow) is never reported
# proved, in the competition mode or either batch mode, whether the
# reader takes the names or refuses them.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf "talvoro(option,show_active,on).\nfof(a,axiom,![X]:('p\0B'(X) => 'p\0B'('f\0W'(X)))).\n\
fof(b,axiom,'p\0B'(c)).\nfof(g,conjecture,'p\0B'(g(c))).\n" > "$work/forged.p"
(($(tr -cd '\0' < "$work/forged.p" | wc -c) == 5)) || { echo "skipped: printf wrote no NUL bytes"; exit 77; }
write_batch_file "$work/batch.txt" 3 20 "$work/forged.p" "$work/forged.out"

status=0
for mode in casc casc_ltb casc_simple_ltb; do
  rm -f "$work/forged.out"
  if [[ $mode == casc ]]; then
    timeout 60 "$prover" --mode casc -t 3 --input_file "$work/forged.p" > "$work/out" 2> "$work/err"
  else
    timeout 60 "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2> "$work/err"
  fi
  code=$?
  text=$(cat "$work/out" "$work/forged.out" 2> /dev/null | tr -d '\0')
  if grep -a -q -e "^% SZS status Theorem" -e "^% Success in time" -e "^Solved 1 out of 1" <<< "$text"; then
    fail "$mode: a problem without a proof reported proved (exit code $code)"
  elif ! grep -a -q -e "^% SZS status GaveUp" -e "^% SZS status Timeout" \
      -e "^Lexer exception: non-printable character" <<< "$text"; then
    fail "$mode: neither refused nor a GaveUp or Timeout status (exit code $code)"
  fi
done
exit $status
