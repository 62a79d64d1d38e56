#!/usr/bin/env bash
# A proof larger than what a watcher holds for a slice reaches the output
# whole: a 1,000-link chain whose atoms have 10,000-character names has a
# proof of some 80 MB, which the competition mode prints to standard
# output (a regular file) and each batch mode into the problem's output
# file, each with one status line, the proof's end and exit code 0.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_chain_problem "$work/big.p" 1000 10000
write_batch_file "$work/batch.txt" 60 120 "$work/big.p" "$work/big.out"
status=0
for mode in casc casc_ltb casc_simple_ltb; do
  rm -f "$work/big.out"
  if [[ $mode == casc ]]; then
    timeout 120 "$prover" --mode casc -t 60 --input_file "$work/big.p" > "$work/big.out" 2> "$work/err"
  else
    timeout 120 "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2> "$work/err"
  fi
  code=$?
  size=$(stat -c %s "$work/big.out" 2> /dev/null || echo 0)
  echo "$mode: exit code $code, $size bytes"
  if [[ $code != 0 || $(grep -c "^% SZS status" "$work/big.out") != 1 || $size -lt 80000000 ]] ||
    ! grep -q "^% SZS output end Proof for big$" "$work/big.out"; then
    echo "FAIL: $mode: not one status line and the whole proof with exit code 0; standard error:"
    cat "$work/err"
    status=1
  fi
done
exit $status
