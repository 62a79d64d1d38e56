#!/usr/bin/env bash
# The graph check on small proofs in each format: the acyclic ones pass,
# and a cycle, a cited step that is not printed, a step printed twice with
# other premises and a file without steps each fail with their own line;
# so do a TPTP step that leaves out the definition of a BDD name it rests
# on through a premise and another definition, and one that cites a
# definition printed after it.
#
#   check_fixtures.sh <proof_graph tool>
set -u
tool=$1
cases=$(cd "$(dirname "$0")/cases" && pwd)
status=0

# file, expected exit code, text the output must hold
while read -r file code text; do
  out=$("$tool" "$cases/$file")
  got=$?
  if [[ $got != "$code" ]] || ! grep -qF -- "$text" <<< "$out"; then
    echo "$file: exit code $got (expected $code), output:"
    echo "$out"
    status=1
  fi
done << 'TABLE'
plain_acyclic.out 0 6 steps, acyclic
tptp_acyclic.out 0 4 steps, acyclic, 0 rest on BDD names
tptp_bdd_names.out 0 5 steps, acyclic, 2 rest on BDD names
tptp_uncited.out 1 f20_1 does not cite fbdn0, which it rests on (1 in all)
tptp_late_definition.out 1 f12_1 cites fbdn0, which is printed after it
proofcheck_acyclic.out 0 2 steps, acyclic
latex_acyclic.tex 0 4 steps, acyclic
plain_cycle.out 1 cycle: 12_1 -> 20_1 -> 12_1 (1 back edges)
tptp_cycle.out 1 cycle: f12_1 -> f14 -> f12_1 (1 back edges)
proofcheck_cycle.out 1 cycle: 20_1 -> 12_1 -> 20_1 (1 back edges)
latex_cycle.tex 1 cycle: 20 -> 12_1 -> 20 (1 back edges)
plain_missing.out 1 20_2 cites 12_1, which is not printed
plain_twice.out 1 12_1 is printed twice with different premises
empty.out 1 no proof steps
TABLE

# Several files: each gets its line, and one fault fails the whole run.
out=$("$tool" "$cases/plain_acyclic.out" "$cases/tptp_cycle.out")
if [[ $? != 1 || $(grep -c . <<< "$out") != 2 ]]; then
  echo "two files, one cyclic: $out"
  status=1
fi
"$tool" "$cases/absent.out" > /dev/null 2>&1
[[ $? == 2 ]] || { echo "an unreadable file does not exit with 2"; status=1; }
exit $status
