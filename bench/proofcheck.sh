#!/bin/bash
# Step check of the proofs of every benchmark theorem that talvoro refutes
# within 10 s: each step's problem goes to SPASS and cvc5 (see
# tests/tools/proofcheck/check_steps.sh). Fails on any refuted step.
#
#   bench/proofcheck.sh [build folder]   (default: build)
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build}
bench=$source_dir/../shared/bench
[ -d "$bench/problems" ] || { echo "no $bench/problems: skipped"; exit 77; }
cmake --build "$build" --target talvoro proofcheck_derivations >/dev/null || exit 1
exec bash "$source_dir/tests/tools/proofcheck/check_steps.sh" \
  "$build/tests/tools/proofcheck/proofcheck_derivations" "$build/proofcheck-bench" "$bench" "$build/talvoro"
