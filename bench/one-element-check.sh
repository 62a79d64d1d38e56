#!/usr/bin/env bash
# Differential check of the arithmetic options on problems that have no
# arithmetic: small random first-order problems whose conjecture is false
# in a one-element model of their axioms (so none is a theorem) go to
# talvoro with and without
#   --theory_axioms on --interpreted_evaluation on --interpreted_simplification on
# in the default mode and in the competition mode; no run may refute one.
#
#   bench/one-element-check.sh [-n PROBLEMS] [-s SEED] [-t SECONDS] [-j JOBS] [-k] [PROVER]
#
# -n  problems made (default 200)
# -s  seed of the generator (default 1): the same seed makes the same
#     problems
# -t  time per run in seconds (default 2)
# -j  runs at once (default 1)
# -k  keep the problems and outputs in a folder, printed at the end
# PROVER defaults to $TALVORO, else build/talvoro of this source tree.
#
# A problem is built over constants a, b, c, functions f/1 and g/2,
# predicates p/1, q/2 and r/0, variables X, Y, Z, equality and the
# connectives and quantifiers of FOF. In a one-element model every
# equation holds and each predicate has one truth value; the generator
# draws those values, keeps each axiom true and the conjecture false in
# that model (negating a formula where needed), and closes every formula
# with a quantifier prefix over X, Y and Z.
#
# A run refutes when it prints "Refutation found." or a Theorem,
# Unsatisfiable or ContradictoryAxioms status. Prints each refuted
# problem with its options, then "runs R (problems N), refuted F" and
# per option set and mode the number of runs that ended without a
# refutation; exits 1 when a run refuted, 2 on a bad command line.
set -u

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")

# Option letter -> value, defaults first.
declare -A option=([n]=200 [s]=1 [t]=2 [j]=1)
keep=0
usage="usage: $(sed -n '9p' "$0" | sed 's/^# *//')"
while getopts "n:s:t:j:k" flag; do
  case $flag in
    k) keep=1 ;;
    \?) echo "$usage" >&2; exit 2 ;;
    *) option[$flag]=$OPTARG ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -le 1 ]] || { echo "$usage" >&2; exit 2; }
for letter in n t j; do
  [[ ${option[$letter]} =~ ^[0-9]+$ && ${option[$letter]} -gt 0 ]] ||
    { echo "-$letter takes a positive whole number" >&2; exit 2; }
done
[[ ${option[s]} =~ ^[0-9]+$ ]] || { echo "-s takes a whole number" >&2; exit 2; }
problems=${option[n]}
seed=${option[s]}
seconds=${option[t]}
jobs=${option[j]}
prover=${1:-${TALVORO:-$source_dir/build/talvoro}}
[[ -x $prover ]] || { echo "no talvoro binary at $prover" >&2; exit 2; }

work=$(mktemp -d)
if [[ $keep == 1 ]]; then
  trap 'echo "problems and outputs kept in $work"' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi

# Writes problem files $work/oneNNNN.p. `value` carries the truth, in the
# one-element model, of the formula last made.
awk -v count="$problems" -v seed="$seed" -v dir="$work" '
function pick(n) { return int(rand() * n) }
function term(depth,   k) {
  k = pick(depth > 0 ? 8 : 6)
  if (k < 3) return variable[k]
  if (k < 6) return constant[k - 3]
  if (k == 6) return "f(" term(depth - 1) ")"
  return "g(" term(depth - 1) "," term(depth - 1) ")"
}
function atom(depth,   k) {
  k = pick(6)
  if (k < 2) { value = 1; return term(depth) " = " term(depth) }
  if (k == 2) { value = 0; return term(depth) " != " term(depth) }
  if (k == 3) { value = truth["p"]; return "p(" term(depth) ")" }
  if (k == 4) { value = truth["q"]; return "q(" term(depth) "," term(depth) ")" }
  value = truth["r"]
  return "r"
}
function formula(depth,   k, s, t, v) {
  if (depth == 0) return atom(1)
  k = pick(9)
  if (k < 2) return atom(2)
  if (k == 2) { s = formula(depth - 1); value = !value; return "~ (" s ")" }
  if (k == 7 || k == 8) {
    s = formula(depth - 1)
    return (k == 7 ? "! [" : "? [") variable[pick(3)] "] : (" s ")"
  }
  s = formula(depth - 1)
  v = value
  t = formula(depth - 1)
  if (k == 3) { value = v && value; return "(" s " & " t ")" }
  if (k == 4) { value = v || value; return "(" s " | " t ")" }
  if (k == 5) { value = !v || value; return "(" s " => " t ")" }
  value = v == value
  return "(" s " <=> " t ")"
}
# A closed formula whose truth in the model is `want`.
function closed(want,   s) {
  s = formula(1 + pick(3))
  if (value != want) s = "~ (" s ")"
  return (pick(2) ? "! [X, Y, Z] : (" : "? [X, Y, Z] : (") s ")"
}
BEGIN {
  srand(seed)
  variable[0] = "X"; variable[1] = "Y"; variable[2] = "Z"
  constant[0] = "a"; constant[1] = "b"; constant[2] = "c"
  for (i = 1; i <= count; i++) {
    truth["p"] = pick(2); truth["q"] = pick(2); truth["r"] = pick(2)
    file = sprintf("%s/one%04d.p", dir, i)
    axioms = 1 + pick(4)
    for (k = 1; k <= axioms; k++) {
      printf "fof(a%d, axiom, %s).\n", k, closed(1) > file
    }
    printf "fof(c, conjecture, %s).\n", closed(0) > file
    close(file)
  }
}'

arithmetic="--theory_axioms on --interpreted_evaluation on --interpreted_simplification on"
option_sets=(plain arithmetic)
modes=(default casc)

# One run: its output goes to $work/NAME.SET.MODE.out, and the word
# "refuted" or "open" to the matching .verdict file.
run_one() {
  local file=$1 set=$2 mode=$3 out
  out=$work/$(basename "$file" .p).$set.$mode
  local args=(-t "$seconds" --input_file "$file")
  [[ $set == arithmetic ]] && read -r -a extra <<< "$arithmetic" && args+=("${extra[@]}")
  [[ $mode == casc ]] && args=(--mode casc "${args[@]}")
  setsid timeout -k 2 $((seconds + 5)) "$prover" "${args[@]}" > "$out.out" 2>&1 < /dev/null
  if grep -q -e '^Refutation found\.' -e 'SZS status \(Theorem\|Unsatisfiable\|ContradictoryAxioms\)' "$out.out"; then
    echo refuted > "$out.verdict"
  else
    echo open > "$out.verdict"
  fi
}

running=0
for file in "$work"/one*.p; do
  for set in "${option_sets[@]}"; do
    for mode in "${modes[@]}"; do
      run_one "$file" "$set" "$mode" &
      running=$((running + 1))
      if [[ $running -ge $jobs ]]; then
        wait -n
        running=$((running - 1))
      fi
    done
  done
done
wait

runs=0
refuted=0
declare -A open
for file in "$work"/one*.p; do
  name=$(basename "$file" .p)
  for set in "${option_sets[@]}"; do
    for mode in "${modes[@]}"; do
      runs=$((runs + 1))
      if [[ $(cat "$work/$name.$set.$mode.verdict") == refuted ]]; then
        refuted=$((refuted + 1))
        echo "refuted: $name ($set options, $mode mode):"
        sed 's/^/  /' "$file"
      else
        open[$set.$mode]=$((${open[$set.$mode]:-0} + 1))
      fi
    done
  done
done
echo "runs $runs (problems $problems, seed $seed), refuted $refuted"
for set in "${option_sets[@]}"; do
  for mode in "${modes[@]}"; do
    echo "  $set options, $mode mode: ${open[$set.$mode]:-0} not refuted"
  done
done
[[ $refuted -eq 0 ]]
