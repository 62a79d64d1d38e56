#!/bin/bash
# Step check of printed proofs.
#
#   check_steps.sh <derivations tool | -> <work folder> <bench folder> [talvoro [problem list]]
#
# Every proof in the proof-check format is split at its "%#" lines into one
# problem per step (the step's conclusion as conjecture, its premises as
# axioms). Each problem goes to SPASS -TPTP and, when SPASS does not
# confirm it, to cvc5, 10 s each. "Proof found" or SZS Theorem/Unsatisfiable
# confirm the step; "Completion found" or SZS CounterSatisfiable/Satisfiable
# refute it, which fails the check and keeps the problem file. Steps of
# rules that introduce definitions or theory axioms are counted, not
# checked. A problem that holds $false as an axiom is true whatever its
# step: it fails the check too, unless that premise is an empty premise
# without split levels, which only the input and preprocessing give (the
# premise has no problem of its own, or one of a preprocessing rule). The
# closing line gives the totals. TPTP proofs go to cvc5's parser.
#
# Options for the prover come from PROOFCHECK_OPTIONS (blank-separated);
# PROOFCHECK_JOBS sets how many steps are checked at once (default: the
# number of processors).
#
# Proofs come from the derivations tool (hand-built derivations) and, when
# the prover is given, from `talvoro --proof proofcheck` (and --proof tptp)
# on the bench problems it refutes within 10 s: those named in the problem
# list (one file name a line, # starts a comment), else every problem
# that problems.tsv calls a theorem or unsatisfiable. Exits 77 when neither
# prover is installed.
set -u
derivations=$1
work=$2
bench=$3
talvoro=${4:-}
list=${5:-}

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
if [ "$derivations" = - ] && { [ -z "$talvoro" ] || [ ! -f "$bench/problems.tsv" ]; }; then
  echo "no derivations and no benchmark at $bench: skipped"
  exit 77
fi
if [ "$derivations" != - ]; then
  "$derivations" "$work/proofs" || { echo "the derivations tool failed"; exit 1; }
fi

# The problems whose proofs are checked.
problem_names() {
  if [ -n "$list" ]; then
    sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$list" | grep -v '^$'
  else
    awk -F '\t' 'NR > 1 && ($2 == "Theorem" || $2 == "Unsatisfiable") { print $1 }' "$bench/problems.tsv"
  fi
}

# The prover's output for a problem in a proof format.
read -r -a options <<< "${PROOFCHECK_OPTIONS:-}"
proof_of() {
  timeout -s KILL "$1" "$talvoro" "${options[@]}" --proof "$2" --statistics none -t 10 --input_file "$3" 2>/dev/null
}

if [ -n "$talvoro" ] && [ -f "$bench/problems.tsv" ]; then
  for name in $(problem_names); do
    problem=$bench/problems/$name
    [ -f "$problem" ] || continue
    base=${name%.p}
    out=$(proof_of 12 proofcheck "$problem")
    case "$out" in *"Refutation found."*) ;; *) continue ;; esac
    # Only the proof lines: not the status lines before them.
    printf '%s\n' "$out" | grep -E '^(fof\(|cnf\(|%#$)' >"$work/proofs/$base.proofcheck"
    out=$(proof_of 22 tptp "$problem")
    case "$out" in
      *"Refutation found."*) printf '%s\n' "$out" | sed -n '/^\(fof\|cnf\)(/,$p' >"$work/proofs/$base.tptp" ;;
    esac
  done
fi

# Rules whose steps state definitions or theory axioms: counted only.
unchecked='^(predicate definition introduction|theory axiom|boolean term encoding|term if-then-else definition)$'

# Rules of the preprocessing of formulas, which runs before any split.
preprocessing='^(rectify|closure|flattening|ennf transformation|nnf transformation|cnf transformation|definition unfolding|definition folding|true and false elimination|unused predicate definition removal|pure predicate removal)$'

# The names of the premises that stand as the axiom $false in a problem of
# the proof although they are no empty premise without split levels.
false_axioms() {
  awk -v preprocessing="$preprocessing" '
    match($0, /^fof\(r[^,]*,conjecture, /) {
      name = substr($0, 6, index($0, ",") - 6)
      text = $0
      sub(/.* \)\. %/, "", text)
      rule[name] = text
    }
    /^fof\(pr[^,]*,axiom, \$false \)\.$/ {
      name = substr($0, 7, index($0, ",") - 7)
      cited[++n] = name
    }
    END {
      for (i = 1; i <= n; i++) {
        if ((cited[i] in rule) && rule[cited[i]] !~ preprocessing) print cited[i]
      }
    }
  ' "$1"
}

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

# Prints the verdict on one step problem and its file name.
check_step() {
  local step=$1 rule verdict v
  rule=$(sed -n '1s/.*). %//p' "$step")
  if [[ "$rule" =~ $unchecked ]]; then
    echo "skipped $step"
    return
  fi
  # Naming a subformula of one polarity defines the name by an implication
  # only, so the folded formula does not follow from the original: the step
  # is sound because the folded formula and the definitions imply the
  # original (its first premise). That is what is checked.
  if [ "$rule" = "definition folding" ]; then
    local folded=${step%.p}.folded.p
    sed -e '1s/^fof(\([^,]*\),conjecture,/fof(\1,axiom,/' \
        -e '2s/^fof(\([^,]*\),axiom,/fof(\1,conjecture,/' "$step" >"$folded"
    step=$folded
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
  echo "$verdict $step"
}
export -f check_step verdict_spass verdict_cvc5
export unchecked have_spass have_cvc5
jobs=${PROOFCHECK_JOBS:-$(nproc 2>/dev/null || echo 2)}

status=0
total_problems=0 total_confirmed=0 total_refuted=0 total_timedout=0 total_skipped=0 total_false=0
printf '%-28s %9s %7s %9s %7s %12s\n' proof confirmed refuted timed_out skipped false_axioms
for proof in "$work"/proofs/*.proofcheck; do
  [ -e "$proof" ] || continue
  name=$(basename "$proof" .proofcheck)
  false_count=0
  for premise in $(false_axioms "$proof"); do
    echo "FALSE AXIOM: $name cites pr$premise as \$false, which is no empty premise without split levels"
    false_count=$((false_count + 1))
    status=1
  done
  if [ $false_count -gt 0 ]; then
    cp "$proof" "$work/kept/"
  fi
  rm -f "$work"/steps/*
  # One file per step: the lines before each "%#" line.
  awk -v dir="$work/steps" '
    /^%#$/ { if (n > 0) { close(file); k++ } n = 0; next }
    { if (n == 0) file = sprintf("%s/step%05d.p", dir, k); print > file; n++ }
  ' "$proof"
  confirmed=0 refuted=0 timedout=0 skipped=0
  # The steps run in parallel; each prints its verdict and file name.
  while read -r verdict step; do
    case $verdict in
      confirmed) confirmed=$((confirmed + 1)) ;;
      skipped) skipped=$((skipped + 1)) ;;
      refuted)
        refuted=$((refuted + 1))
        cp "$step" "$work/kept/$name-$(basename "$step")"
        echo "REFUTED: step of $name kept as $work/kept/$name-$(basename "$step")"
        status=1 ;;
      *) timedout=$((timedout + 1)) ;;
    esac
  done < <(find "$work/steps" -name 'step*.p' | sort | xargs -r -n 1 -P "$jobs" bash -c 'check_step "$0"')
  printf '%-28s %9d %7d %9d %7d %12d\n' "$name" $confirmed $refuted $timedout $skipped $false_count
  total_problems=$((total_problems + confirmed + refuted + timedout + skipped))
  total_confirmed=$((total_confirmed + confirmed))
  total_refuted=$((total_refuted + refuted))
  total_timedout=$((total_timedout + timedout))
  total_skipped=$((total_skipped + skipped))
  total_false=$((total_false + false_count))
done
echo "problems $total_problems, theorems $total_confirmed, non-theorems $total_refuted," \
     "unknown $total_timedout, skipped $total_skipped, false axioms $total_false"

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
