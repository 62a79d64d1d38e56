#!/usr/bin/env bash
# Runs the two batch modes on twelve problems of the shared benchmark folder
# (quick theorems, two satisfiable problems, two hard ones; 10 s each) and
# checks what they print and the output files they leave:
#  - standard output: per problem, in batch order, Started, solver pid,
#    Theorem or GaveUp, Ended; at the end "Solved N out of 12", N the
#    number of Theorem lines;
#  - a Theorem's file: exactly one status line, a positive one (Theorem or
#    Unsatisfiable), and the proof between its start and end markers;
#  - a GaveUp's file: ends with "% Proof not found in time " and a GaveUp
#    or Timeout line (then the empty line the file copy adds), unless a
#    slice proved the problem after all;
#  - no Theorem for a problem that problems.tsv calls satisfiable.
# Each mode runs RUNS times (5 by default); then one more casc_ltb run
# kills the writer right after its "writer pid" line, and that problem must
# be GaveUp, never Theorem.
#
# Usage: bench/batch-check.sh [PROVER [RUNS]]; PROVER defaults to
# build/talvoro of this source tree. Exit 0 when every check held, 1 when
# one failed, 77 when the benchmark folder is absent.
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
prover=${1:-$source_dir/build/talvoro}
runs=${2:-5}
bench=$source_dir/../shared/bench
if [[ ! -d $bench/problems || ! -f $bench/problems.tsv ]]; then
  echo "skipped: $bench is absent"
  exit 77
fi
prover=$(cd "$(dirname "$prover")" && pwd)/$(basename "$prover")

quick=(GEO216+3 GEO248+3 GPJ003+1 SYJ120+1 GRP001-5 LCL106-1 HEN007-3 COL063-2)
satisfiable=(LCL168-1 PUZ001-3)
hard=(NUN077+1 LCL419-1)
problems=("${quick[@]}" "${satisfiable[@]}" "${hard[@]}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for p in "${problems[@]}"; do
  if [[ ! -f $bench/problems/$p.p ]]; then
    echo "missing problem $p.p in $bench/problems"
    exit 1
  fi
done

expected_status() { awk -F'\t' -v f="$1.p" '$1 == f { print $2 }' "$bench/problems.tsv"; }

write_batch_file() {
  local file=$1 run_dir=$2
  {
    echo "% SZS start BatchConfiguration"
    echo "division.category LTB.BENCH"
    echo "limit.time.problem.wc 10"
    echo "limit.time.overall.wc $((10 * ${#problems[@]} + 60))"
    echo "% SZS end BatchConfiguration"
    echo "% SZS start BatchIncludes"
    echo "% SZS end BatchIncludes"
    echo "% SZS start BatchProblems"
    for p in "${problems[@]}"; do
      echo "$bench/problems/$p.p $run_dir/$p.out"
    done
    echo "% SZS end BatchProblems"
  } > "$file"
}

# Checks run in subshells; each failure is one line of this file.
failures=$work/failures
: > "$failures"
fail() {
  echo "  FAIL: $*" >&2
  echo "$*" >> "$failures"
}

# Checks one run's standard output and files; prints the solved count.
check_run() {
  local out=$1 run_dir=$2 label=$3
  local batch_lines
  batch_lines=$(grep -E '^(% SZS status (Started|Theorem|GaveUp|Ended) for |solver pid |Solved )' "$out")
  local expected_lines="" solved=0 i=0 p status
  local -a outcome
  for p in "${problems[@]}"; do
    local input=$bench/problems/$p.p
    status=$(grep -Fx -e "% SZS status Theorem for $input" -e "% SZS status GaveUp for $input" "$out" | head -1 |
      awk '{print $4}')
    outcome[$i]=${status:-none}
    [[ $status == Theorem ]] && solved=$((solved + 1))
    expected_lines+="% SZS status Started for $input"$'\n'"solver pid N"$'\n'
    expected_lines+="% SZS status ${status:-?} for $input"$'\n'"% SZS status Ended for $input"$'\n'
    i=$((i + 1))
  done
  expected_lines+="Solved $solved out of ${#problems[@]}"
  if [[ $(sed -E 's/^solver pid [0-9]+$/solver pid N/' <<< "$batch_lines") != "$expected_lines" ]]; then
    fail "$label: batch lines out of order or missing"
  fi
  i=0
  for p in "${problems[@]}"; do
    local file=$run_dir/$p.out expected
    expected=$(expected_status "$p")
    if [[ ${outcome[$i]} == Theorem ]]; then
      if [[ $expected == Satisfiable || $expected == CounterSatisfiable ]]; then
        fail "$label: $p reported Theorem, expected $expected (WRONG)"
      fi
      local statuses positives
      statuses=$(grep -c '^% SZS status ' "$file")
      positives=$(grep -cFx -e "% SZS status Theorem for $p" -e "% SZS status Unsatisfiable for $p" "$file")
      if [[ $statuses != 1 || $positives != 1 ]]; then
        fail "$label: $p Theorem file has $statuses status lines, $positives positive"
      fi
      local start end
      start=$(grep -nFx "% SZS output start Proof for $p" "$file" | head -1 | cut -d: -f1)
      end=$(grep -nFx "% SZS output end Proof for $p" "$file" | head -1 | cut -d: -f1)
      if [[ -z $start || -z $end || $start -ge $end ]]; then
        fail "$label: $p Theorem file without a complete proof"
      fi
    else
      # The last lines: the closing pair, then the empty line that the
      # file copy adds after the data's final newline.
      local closing last
      closing=$(tail -n 3 "$file" 2>/dev/null | head -n 1)
      last=$(tail -n 2 "$file" 2>/dev/null | head -n 1)
      if [[ $closing != "% Proof not found in time "*" s" ||
        ($last != "% SZS status GaveUp for $p" && $last != "% SZS status Timeout for $p") ]]; then
        fail "$label: $p GaveUp file does not end with the closing lines"
      fi
    fi
    if [[ -f $file && -n $(tail -c 1 "$file") ]]; then
      fail "$label: $p file cut inside a line"
    fi
    i=$((i + 1))
  done
  echo "$solved"
}

for mode in casc_ltb casc_simple_ltb; do
  for ((run = 1; run <= runs; run++)); do
    run_dir=$work/$mode-$run
    mkdir -p "$run_dir"
    write_batch_file "$run_dir/batch.txt" "$run_dir"
    start=$(date +%s)
    "$prover" --mode "$mode" --input_file "$run_dir/batch.txt" > "$run_dir/stdout"
    code=$?
    [[ $code == 0 ]] || fail "$mode run $run: exit code $code"
    solved=$(check_run "$run_dir/stdout" "$run_dir" "$mode run $run")
    echo "$mode run $run: solved $solved of ${#problems[@]} in $(($(date +%s) - start)) s"
  done
done

# The writer of the first problem dies at once: its slices lose the pipe.
run_dir=$work/writer-kill
mkdir -p "$run_dir"
write_batch_file "$run_dir/batch.txt" "$run_dir"
killed=""
"$prover" --mode casc_ltb --input_file "$run_dir/batch.txt" | while IFS= read -r line; do
  echo "$line"
  if [[ -z $killed && $line =~ ^writer\ pid\ ([0-9]+)$ ]]; then
    kill -9 "${BASH_REMATCH[1]}"
    killed=yes
  fi
done > "$run_dir/stdout"
first=$bench/problems/${problems[0]}.p
if grep -qFx "% SZS status Theorem for $first" "$run_dir/stdout"; then
  fail "writer killed: ${problems[0]} reported Theorem"
elif grep -qFx "% SZS status GaveUp for $first" "$run_dir/stdout"; then
  echo "writer killed: ${problems[0]} GaveUp"
else
  fail "writer killed: no outcome line for ${problems[0]}"
fi
echo "writer killed: $(grep '^Solved ' "$run_dir/stdout")"

count=$(wc -l < "$failures")
if [[ $count == 0 ]]; then
  echo "all checks held"
  exit 0
fi
echo "$count checks failed"
exit 1
