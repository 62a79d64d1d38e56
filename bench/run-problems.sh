#!/usr/bin/env bash
# Runs a prover over the benchmark problems and checks its answers against
# problems.tsv.
#
#   bench/run-problems.sh [-t SECONDS] [-l LIST] [-j JOBS] [-o OPTIONS] [-k DIR] [-a] [-v]
#                         PROVER
#
# PROVER is one of
#   talvoro       talvoro in its default mode (the binary: $TALVORO, else
#                 build/talvoro of this source tree)
#   talvoro-casc  talvoro in the competition mode
#   spass         SPASS -TPTP -PGiven=0 -PProblem=0 -TimeLimit=SECONDS
#   cvc5          cvc5 --lang=tptp --full-saturate-quant for 60 % of the
#                 time, then cvc5 --finite-model-find for the rest
#   clausify-spass  the clauses of talvoro --mode clausify (given the same
#                 time) handed to SPASS as above: a check that clausifying
#                 keeps the problem's status
# -t  time per problem in seconds (default 10)
# -l  file naming the problems to run, one file name a line (default: all
#     of problems.tsv); '#' starts a comment
# -j  problems run at once (default 1)
# -o  further talvoro options, blank-separated, given after -t (and --mode)
#     on every talvoro command line, e.g. -o '-nwc 1e9 -sa otter'
# -k  keep each problem's output in DIR as NAME.out, with the exit code of
#     the (last) run in NAME.code (124 when timeout ended it)
# -a  also fail when a problem is left unsolved
# -v  print every problem's answer
#
# Each run is its own process group under timeout, so children it forks end
# with it. The answer is the status of the last "SZS status" line; without
# one, "Refutation found." and "SPASS beiseite: Proof found." claim
# unsatisfiability and "Refutation not found!" and "Completion found." claim
# satisfiability. Theorem, Unsatisfiable and ContradictoryAxioms are
# positive; Satisfiable and CounterSatisfiable negative; anything else
# leaves the problem unsolved. An answer of the opposite sign to the
# expected status is wrong.
#
# Prints each wrong problem and the line "solved S, wrong W, unsolved U of
# N"; exits 1 when an answer was wrong, when a talvoro-casc run printed
# other than one "% SZS status" line (or, with -a, a problem unsolved), 2
# on a bad command line and 77 when the benchmark folder is absent.
set -u

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
bench_dir=${TALVORO_BENCH_DIR:-$(dirname "$source_dir")/shared/bench}
talvoro=${TALVORO:-$source_dir/build/talvoro}

seconds=10
list=
jobs=1
require_all=0
verbose=0
extra=()
keep=

usage() {
  sed -n '4,6p' "$0" | sed 's/^# *//' >&2
  exit 2
}

while getopts "t:l:j:o:k:av" flag; do
  case $flag in
    t) seconds=$OPTARG ;;
    l) list=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) read -r -a extra <<< "$OPTARG" ;;
    k) keep=$OPTARG ;;
    a) require_all=1 ;;
    v) verbose=1 ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -eq 1 ]] || usage
prover=$1
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "-t takes a whole number of seconds" >&2; exit 2; }
[[ $jobs =~ ^[0-9]+$ && $jobs -gt 0 ]] || { echo "-j takes a positive number" >&2; exit 2; }
if [[ -n $keep ]]; then
  mkdir -p "$keep" || { echo "cannot make the folder $keep" >&2; exit 2; }
fi

case $prover in
  talvoro | talvoro-casc)
    [[ -x $talvoro ]] || { echo "no talvoro binary at $talvoro" >&2; exit 2; } ;;
  spass)
    command -v SPASS > /dev/null || { echo "SPASS is not installed" >&2; exit 2; } ;;
  clausify-spass)
    [[ -x $talvoro ]] || { echo "no talvoro binary at $talvoro" >&2; exit 2; }
    command -v SPASS > /dev/null || { echo "SPASS is not installed" >&2; exit 2; } ;;
  cvc5)
    command -v cvc5 > /dev/null || { echo "cvc5 is not installed" >&2; exit 2; } ;;
  *) usage ;;
esac

if [[ ! -f $bench_dir/problems.tsv ]]; then
  echo "skipped: no benchmark folder at $bench_dir"
  exit 77
fi

# The problems to run and their expected statuses.
source "$here/problem-list.sh"
read_problems

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {
  local name=$1 path=$bench_dir/problems/$1 out=$work/$1.out answer
  case $prover in
    talvoro) limited "$out" $((seconds + 5)) "$talvoro" -t "$seconds" "${extra[@]}" --input_file "$path" ;;
    talvoro-casc) limited "$out" $((seconds + 5)) "$talvoro" --mode casc -t "$seconds" "${extra[@]}" --input_file "$path" ;;
    spass) limited "$out" $((seconds + 5)) SPASS -TPTP -PGiven=0 -PProblem=0 -TimeLimit="$seconds" "$path" ;;
    clausify-spass)
      if limited "$work/$name.cnf" $((seconds + 5)) "$talvoro" --mode clausify -t "$seconds" "${extra[@]}" --input_file "$path"; then
        limited "$out" $((seconds + 5)) SPASS -TPTP -PGiven=0 -PProblem=0 -TimeLimit="$seconds" "$work/$name.cnf"
      else
        : > "$out"
        cp "$work/$name.cnf.code" "$out.code"
      fi
      ;;
    cvc5)
      limited "$out" "$(awk "BEGIN { print $seconds * 0.6 }")" cvc5 --lang=tptp --full-saturate-quant "$path"
      if [[ $(sign_of "$(answer_of "$out")") == none ]]; then
        limited "$out" "$(awk "BEGIN { print $seconds * 0.4 }")" cvc5 --lang=tptp --finite-model-find "$path"
      fi
      ;;
  esac
  answer=$(answer_of "$out")
  echo "${answer:-none}" > "$work/$name.answer"
  if [[ -n $keep ]]; then
    cp "$out" "$keep/$name.out"
    cp "$out.code" "$keep/$name.code"
  fi
  # The competition mode prints exactly one status line per problem.
  if [[ $prover == talvoro-casc ]]; then
    grep -c '% SZS status' "$out" > "$work/$name.szs"
  fi
}

running=0
for name in "${problems[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

solved=0
wrong=0
unsolved=0
bad_status_lines=0
for name in "${problems[@]}"; do
  if [[ -f $work/$name.szs && $(cat "$work/$name.szs") != 1 ]]; then
    bad_status_lines=$((bad_status_lines + 1))
    echo "status lines: $name printed $(cat "$work/$name.szs") SZS status lines"
  fi
  answer=$(cat "$work/$name.answer" 2> /dev/null || echo none)
  want=$(sign_of "${expected[$name]}")
  got=$(sign_of "$answer")
  [[ $verbose == 1 ]] && echo "$name ${expected[$name]} $answer"
  if [[ $got == none ]]; then
    unsolved=$((unsolved + 1))
  elif [[ $got == "$want" ]]; then
    solved=$((solved + 1))
  else
    wrong=$((wrong + 1))
    echo "wrong: $name (expected ${expected[$name]}, answered $answer)"
  fi
done
echo "solved $solved, wrong $wrong, unsolved $unsolved of ${#problems[@]}"
[[ $wrong -eq 0 && $bad_status_lines -eq 0 ]] || exit 1
[[ $require_all -eq 0 || $unsolved -eq 0 ]] || exit 1
exit 0
