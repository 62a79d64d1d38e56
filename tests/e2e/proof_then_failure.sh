#!/usr/bin/env bash
# A problem whose status line and proof have been printed whole stays
# proved when something fails after the proof: its output holds one SZS
# status line, never followed by "Proof not found" or a second status, and
# the failure is reported on standard error and in the exit code 1.
# 1. A LaTeX proof file cut by a plain file-size limit (SIGXFSZ at its
#    default action), in the default, competition and both batch modes.
# 2. A competition slice ended by a signal (SIGHUP, which it reports and
#    ends on with exit code 2) while it builds the interpolant of a proof
#    it has printed.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/batch_helpers.sh"
# Its interpolant has a pair for each of 2^39 paths: the slice builds it
# until its time limit or a signal ends it.
chain=$here/cases/interpolant_time_limit/chain.p

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../../examples/agatha.p" "$work/agatha.p"
write_batch_file "$work/batch.txt" 20 60 agatha.p agatha.out
status=0

# one_status LABEL FILE STATUS: FILE has one SZS status line, for STATUS,
# and no "Proof not found" line.
one_status() {
  local lines
  lines=$(grep '^% SZS status ' "$2")
  if [[ $lines != "% SZS status $3 for "* || $(grep -c '^% SZS status ' "$2") != 1 ]]; then
    fail "$1: not one SZS status $3 line in $(basename "$2"): $lines"
  fi
  if grep -q '^% Proof not found' "$2"; then
    fail "$1: \"Proof not found\" in $(basename "$2") after the proof"
  fi
}

# expect_code LABEL CODE EXPECTED
expect_code() {
  [[ $2 == "$3" ]] || fail "$1: exit code $2, expected $3"
}

# expect_error LABEL PATTERN: standard error of the last run has a line
# matching the extended regular expression.
expect_error() {
  grep -qE "$2" "$work/err" || fail "$1: no line /$2/ on standard error: $(cat "$work/err")"
}

# 1. Each run: the label, the file with the result, then the arguments.
# 4 KiB hold the result and the batch's output file, not agatha's LaTeX
# document.
runs=(
  "default|out|--input_file agatha.p"
  "casc|out|--mode casc --input_file agatha.p"
  "casc_ltb|agatha.out|--mode casc_ltb --input_file batch.txt"
  "casc_simple_ltb|agatha.out|--mode casc_simple_ltb --input_file batch.txt"
)
for run in "${runs[@]}"; do
  IFS='|' read -r label result args <<< "$run"
  read -r -a words <<< "$args"
  rm -f "$work/cut.tex" "$work/agatha.out"
  # Standard output goes through a pipe, which the limit does not cut.
  (ulimit -f 4 && cd "$work" && exec "$prover" "${words[@]}" --latex_output cut.tex) 2> "$work/err" |
    cat > "$work/out"
  code=${PIPESTATUS[0]}
  label="$label, file size limit"
  expect_code "$label" "$code" 1
  expect_error "$label" '^Cannot write the LaTeX proof file cut.tex: File too large$'
  case $label in
    default*) grep -q '^Refutation found\.' "$work/out" || fail "$label: no refutation" ;;
    casc,*) one_status "$label" "$work/out" Unsatisfiable ;;
    *)
      one_status "$label" "$work/agatha.out" Unsatisfiable
      grep -qx 'Solved 1 out of 1' "$work/out" || fail "$label: the batch does not count the problem as solved"
      ;;
  esac
done

# 2. The slice is the competition process's only child.
"$prover" --mode casc -t 60 --show_interpolant on --splitting off --propositional_to_bdd off \
  --input_file "$chain" > "$work/out" 2> "$work/err" &
pid=$!
for _ in $(seq 1 300); do
  grep -q '^% SZS output end Proof for chain' "$work/out" && break
  sleep 0.1
done
if ! grep -q '^% SZS output end Proof for chain' "$work/out"; then
  fail "casc, signal: no proof printed after 30 s"
  kill -9 "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
  exit $status
fi
# (Gone already when the slice's own limit came first, on a loaded machine.)
slice=$(ps -o pid= --ppid "$pid" | head -n 1)
[[ -n $slice ]] && kill -HUP $slice
if ! await_process_end "$pid"; then
  fail "casc, signal: the run goes on 30 s after its slice was ended"
  kill -9 "$pid" 2> /dev/null
fi
wait "$pid"
code=$?
expect_code "casc, signal" "$code" 1
one_status "casc, signal" "$work/out" Unsatisfiable
expect_error "casc, signal" '^The slice that printed the proof of chain ended with exit code [12] after it$'
exit $status
