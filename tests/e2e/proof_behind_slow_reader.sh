#!/usr/bin/env bash
# A proof reaches a slow or late reader whole while the run's limit lasts:
# - competition mode, -t 30, the chain problem's half-megabyte proof behind
#   a 4 KiB standard-output pipe read only from 6 s on (past the slice's
#   own time): one status line, one whole proof, "% Success", exit 0;
# - casc_ltb, problem limit 1 s, the proof copied into a fifo read at
#   100 kB/s (longer than the slice's deadline and grace): the output file
#   holds the whole proof, the problem is solved, exit 0.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
reader=$(cd "$(dirname "$0")" && pwd)/slow_reader.py
command -v python3 > /dev/null || { echo "skipped: no python3"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
status=0

code=$(python3 "$reader" 6 0 "$work/out" -- "$prover" --mode casc -t 30 --input_file "$work/chain.p")
statuses=$(grep -c "^% SZS status" "$work/out")
starts=$(grep -c "^% SZS output start" "$work/out")
ends=$(grep -c "^% SZS output end Proof for chain" "$work/out")
if [[ $code != 0 || $statuses != 1 || $starts != 1 || $ends != 1 ]] || ! grep -q "^% Success" "$work/out"; then
  fail "competition: exit $code, $statuses status lines, $starts proofs begun, $ends ended"
fi

mkfifo "$work/chain.fifo"
write_batch_file "$work/batch.txt" 1 60 "$work/chain.p" "$work/chain.fifo"
start_slow_reader 100000 "$work/copy" "$work/chain.fifo"
"$prover" --mode casc_ltb --input_file "$work/batch.txt" > "$work/out" 2> "$work/err"
code=$?
wait "$copier"
if [[ $code != 0 ]] || ! grep -qx "% SZS status Theorem for $work/chain.p" "$work/out" ||
  [[ $(grep -c "^% SZS output end Proof for chain" "$work/copy") != 1 ]]; then
  fail "batch: exit $code, standard error: $(cat "$work/err")"
fi
exit $status
