#!/usr/bin/env bash
# The steps of inequality splitting, of the folding of named subformulas and
# of the equality proxy follow from the units their TPTP proofs cite: the
# step check of bench/split-refutation-check.sh over the small problems of
# definition-steps/ with the equality proxy of mode on, and over the proxy
# problem with that of mode RST (which has no axiom linking the proxy to
# equality). Every problem must give a step. Propositional literals stay in
# the clauses, so that the folding steps are those of naming alone.
# Skipped (77) without SPASS and cvc5.
set -u
export TALVORO=$1
here=$(cd "$(dirname "$0")" && pwd)
script=$here/../../bench/split-refutation-check.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo equality_proxy.p > "$work/proxy-only"
status=0
for run in "on|" "RST|$work/proxy-only"; do
  IFS='|' read -r mode list <<< "$run"
  TALVORO_BENCH_DIR=$here/definition-steps bash "$script" -t 5 -j 3 -a ${list:+-l "$list"} \
    -r inequality_splitting -r definition_folding -r equality_proxy_replacement \
    -o "--equality_proxy $mode --propositional_to_bdd off"
  code=$?
  [[ $code == 77 ]] && exit 77
  [[ $code == 0 ]] || status=1
done
exit $status
