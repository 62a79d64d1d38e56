#!/bin/bash
# Step check of the proofs of every benchmark theorem that talvoro refutes
# within 10 s: each step's problem goes to SPASS and cvc5 (see
# tests/tools/proofcheck/check_steps.sh). Fails on any refuted step and on
# any problem that holds $false as an axiom that is no empty premise
# without split levels; the last line gives the totals.
#
#   bench/proofcheck.sh [build folder [talvoro options...]]   (default: build)
#
# The options go to every run of the prover, for example
# --propositional_to_bdd off --splitting backtracking; each set of options
# has its own work folder in the build folder. PROOFCHECK_JOBS sets how
# many steps are checked at once.
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build}
shift $(( $# > 0 ? 1 : 0 ))
bench=$source_dir/../shared/bench
[ -d "$bench/problems" ] || { echo "no $bench/problems: skipped"; exit 77; }
cmake --build "$build" --target talvoro proofcheck_derivations >/dev/null || exit 1
work=$build/proofcheck-bench
if [ $# -gt 0 ]; then
  work=$work$(printf '%s' "$*" | tr -c 'A-Za-z0-9' '_')
fi
PROOFCHECK_OPTIONS="$*" exec bash "$source_dir/tests/tools/proofcheck/check_steps.sh" \
  "$build/tests/tools/proofcheck/proofcheck_derivations" "$work" "$bench" "$build/talvoro"
