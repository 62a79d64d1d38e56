#!/usr/bin/env bash
# The competition and both batch modes need no temporary folder, disk space
# or file-size allowance for what their slices print: with TMPDIR missing,
# TMPDIR where no file can be made, or a file-size limit far below the
# proof (the chain problem's half-megabyte proof under ulimit -f 200, with
# the output a pipe or a fifo, which the limit does not cut), the run
# proves the problem: one status line, the proof whole, exit code 0 and
# nothing on standard error.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
cp "$here/cases/casc_fof_theorem/socrates.p" "$work/socrates.p"
: > "$work/plain-file"
status=0

# run_mode MODE PROBLEM SETUP: runs the prover on the problem in the mode,
# in a subshell that runs SETUP first; standard output through a pipe into
# out (a batch's output file a fifo copied into answer), standard error
# into err, the exit code into code.
run_mode() {
  local mode=$1 problem=$2 setup=$3
  rm -f "$work/answer" "$work/answer.fifo"
  if [[ $mode == casc ]]; then
    (eval "$setup"; exec "$prover" --mode casc -t 60 --input_file "$work/$problem.p") 2> "$work/err" |
      cat > "$work/out"
    echo "${PIPESTATUS[0]}" > "$work/code"
  else
    mkfifo "$work/answer.fifo"
    cat "$work/answer.fifo" > "$work/answer" &
    local copier=$!
    write_batch_file "$work/batch.txt" 60 120 "$work/$problem.p" "$work/answer.fifo"
    (eval "$setup"; exec "$prover" --mode "$mode" --input_file "$work/batch.txt") 2> "$work/err" |
      cat > "$work/out"
    echo "${PIPESTATUS[0]}" > "$work/code"
    # A run that never opened its output file leaves the copier waiting.
    await_process_end "$copier" 50 || kill "$copier" 2> /dev/null
    wait "$copier" 2> /dev/null
  fi
}

# check LABEL MODE PROBLEM: the outcome of the last run.
check() {
  local label=$1 mode=$2 problem=$3 result=$work/out
  [[ $mode != casc ]] && result=$work/answer
  local statuses ends code
  [[ -f $result ]] || : > "$result"
  statuses=$(grep -c "^% SZS status" "$result")
  ends=$(grep -c "^% SZS output end Proof for $problem\$" "$result")
  code=$(cat "$work/code")
  echo "$label, $mode: exit $code, $statuses status lines, $ends proof ends, $(wc -c < "$result") bytes," \
    "standard error: $(head -c 300 "$work/err")"
  if [[ $statuses != 1 ]] || ! grep -q "^% SZS status Theorem for $problem\$" "$result" || [[ $ends != 1 ]] ||
    [[ $code != 0 ]] || [[ -s $work/err ]]; then
    echo "FAIL: $label, $mode: not the one status line Theorem, the whole proof and exit code 0"
    status=1
  fi
  if [[ $mode == casc ]] && ! grep -q "^% Success in time " "$result"; then
    echo "FAIL: $label, $mode: no success line"
    status=1
  fi
  if [[ $mode != casc ]] && ! grep -qx "Solved 1 out of 1" "$work/out"; then
    echo "FAIL: $label, $mode: the batch did not count the problem solved"
    status=1
  fi
}

for mode in casc casc_ltb casc_simple_ltb; do
  for folder in /nonexistent /proc "$work/plain-file"; do
    run_mode "$mode" socrates "export TMPDIR=$folder"
    check "TMPDIR $folder" "$mode" socrates
  done
  run_mode "$mode" chain "ulimit -f 200"
  check "ulimit -f 200" "$mode" chain
done
exit $status
