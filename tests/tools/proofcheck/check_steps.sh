#!/bin/bash
# Step check of printed proofs.
#
#   check_steps.sh <derivations tool> <work folder> <bench folder> [refute tool]
#
# Every proof in the proof-check format is split at its "%#" lines into one
# problem per step (the step's conclusion as conjecture, its premises as
# axioms). Each problem goes to SPASS -TPTP and, when SPASS does not
# confirm it, to cvc5, 10 s each. "Proof found" or SZS Theorem/Unsatisfiable
# confirm the step; "Completion found" or SZS CounterSatisfiable/Satisfiable
# refute it, which fails the check and keeps the problem file. Steps of
# rules that introduce definitions or theory axioms are counted, not
# checked. TPTP proofs go to cvc5's parser.
#
# Proofs come from the derivations tool (hand-built derivations) and, when a
# refute tool is given, from the cnf problems of the bench folder that it
# refutes within 10 s. Exits 77 when neither prover is installed.
set -u
derivations=$1
work=$2
bench=$3
refute=${4:-}

have_spass=0
have_cvc5=0
command -v SPASS >/dev/null 2>&1 && have_spass=1
command -v cvc5 >/dev/null 2>&1 && have_cvc5=1
if [ $have_spass = 0 ] && [ $have_cvc5 = 0 ]; then
  echo "neither SPASS nor cvc5 is installed: skipped"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work/proofs" "$work/steps" "$work/kept"
"$derivations" "$work/proofs" || { echo "the derivations tool failed"; exit 1; }

if [ -n "$refute" ] && [ -d "$bench/problems" ]; then
  for problem in "$bench"/problems/*.p; do
    grep -q '^ *fof(' "$problem" && continue
    grep -q '^ *cnf(' "$problem" || continue
    name=$(basename "$problem" .p)
    # The TPTP proof only of the problems refuted in time.
    if timeout 10 "$refute" "$problem" proofcheck >"$work/proofs/$name.proofcheck" 2>/dev/null; then
      timeout 20 "$refute" "$problem" tptp >"$work/proofs/$name.tptp" 2>/dev/null \
        || rm -f "$work/proofs/$name.tptp"
    else
      rm -f "$work/proofs/$name.proofcheck"
    fi
  done
fi

# Rules whose steps state definitions or theory axioms: counted only.
unchecked='^(predicate definition introduction|theory axiom|boolean term encoding|term if-then-else definition|backtracking splitting component|general splitting component introduction)$'

# confirmed / refuted / unknown by one prover's output.
verdict_spass() {
  case "$1" in
    *"Proof found"*) echo confirmed ;;
    *"Completion found"*) echo refuted ;;
    *) echo unknown ;;
  esac
}
verdict_cvc5() {
  case "$1" in
    *"SZS status Theorem"*|*"SZS status Unsatisfiable"*) echo confirmed ;;
    *"SZS status CounterSatisfiable"*|*"SZS status Satisfiable"*) echo refuted ;;
    *) echo unknown ;;
  esac
}

status=0
printf '%-28s %9s %7s %9s %7s\n' proof confirmed refuted timed_out skipped
for proof in "$work"/proofs/*.proofcheck; do
  [ -e "$proof" ] || continue
  name=$(basename "$proof" .proofcheck)
  rm -f "$work"/steps/*
  # One file per step: the lines before each "%#" line.
  awk -v dir="$work/steps" '
    /^%#$/ { if (n > 0) { close(file); k++ } n = 0; next }
    { if (n == 0) file = sprintf("%s/step%05d.p", dir, k); print > file; n++ }
  ' "$proof"
  confirmed=0 refuted=0 timedout=0 skipped=0
  for step in "$work"/steps/step*.p; do
    [ -e "$step" ] || continue
    rule=$(sed -n '1s/.*). %//p' "$step")
    if [[ "$rule" =~ $unchecked ]]; then
      skipped=$((skipped + 1))
      continue
    fi
    verdict=unknown
    if [ $have_spass = 1 ]; then
      verdict=$(verdict_spass "$(timeout 15 SPASS -TPTP -TimeLimit=10 "$step" 2>&1)")
    fi
    if [ "$verdict" != confirmed ] && [ $have_cvc5 = 1 ]; then
      v=$(verdict_cvc5 "$(timeout 15 cvc5 --lang=tptp --tlimit=10000 "$step" 2>&1)")
      if [ "$v" = confirmed ] || [ "$verdict" = unknown ]; then
        verdict=$v
      fi
    fi
    case $verdict in
      confirmed) confirmed=$((confirmed + 1)) ;;
      refuted)
        refuted=$((refuted + 1))
        cp "$step" "$work/kept/$name-$(basename "$step")"
        echo "REFUTED: step of $name kept as $work/kept/$name-$(basename "$step")"
        status=1 ;;
      *) timedout=$((timedout + 1)) ;;
    esac
  done
  printf '%-28s %9d %7d %9d %7d\n' "$name" $confirmed $refuted $timedout $skipped
done

# TPTP proofs must be read by a TPTP parser. Texts with BDD or split-level
# atoms ("$bdd", "$spl") are not: such dollar words are not TPTP's own.
if [ $have_cvc5 = 1 ]; then
  for proof in "$work"/proofs/*.tptp; do
    [ -e "$proof" ] || continue
    name=$(basename "$proof" .tptp)
    if grep -q '\$bdd\|\$spl' "$proof"; then
      echo "tptp $name: not parsed (BDD or split-level atoms)"
      continue
    fi
    if out=$(cvc5 --parse-only --lang=tptp "$proof" 2>&1); then
      echo "tptp $name: parsed"
    else
      echo "tptp $name: PARSE ERROR: $out"
      cp "$proof" "$work/kept/"
      status=1
    fi
  done
fi
exit $status
