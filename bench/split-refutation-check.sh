#!/usr/bin/env bash
# Checks every step of given rules (by default backtracking split
# refutation) of talvoro's TPTP proofs against the premises the step lists.
#
#   bench/split-refutation-check.sh [-t SECONDS] [-l LIST] [-j JOBS] [-k DIR] [-a] [-r RULE]... [-n] [-m MAX] [-o OPTIONS]
#
# Each benchmark problem is run with the given options, by default
# backtracking splitting and the propositional literals kept in the
# clauses:
#   talvoro --propositional_to_bdd off --splitting backtracking --proof tptp
# for SECONDS each (default 5). In every proof, each step of a checked rule
# becomes one problem: its premises (for backtracking_split_refutation the
# split clause, the definition of the refuted level, the empty clause
# under its levels) as axioms and its formula as conjecture, with the split
# levels $splN and BDD atoms $bddN renamed to the fresh propositional
# atoms talvoro_spl_N and talvoro_bdd_N. SPASS decides the problem, and
# cvc5 when SPASS does not confirm it, then cvc5 with full saturation of
# quantifiers when neither decides it (10 s each). A step follows when one
# of them proves it; it does not follow when one finds a counter-model,
# when a premise is not in the proof, or when neither decides it.
#
# -t  time per problem in seconds (default 5)
# -l  file naming the problems to run, one file name a line (default: all
#     of problems.tsv); '#' starts a comment
# -j  problems run at once (default 4)
# -k  folder that keeps the problem file of every step that does not follow
#     (default: none kept)
# -a  also fail when a problem gives no step to check (no proof, or no
#     step of a checked rule in its proof)
# -r  a rule to check, as the TPTP proof writes it (inequality_splitting,
#     definition_folding, ...); may be given several times (default
#     backtracking_split_refutation)
# -n  check the steps that rest on BDD names: those whose formula or a
#     cited premise's formula (a definition fbdnK among them) holds a
#     $bddnK name; of every rule, or of the rules given by -r
# -m  check at most MAX steps of each proof, evenly spread over its
#     steps to check in the order printed (default: all)
# -o  the options of the runs, in place of the default ones above
#
# The binary is $TALVORO, else build/talvoro of this source tree; the
# benchmark folder $TALVORO_BENCH_DIR, else ../shared/bench. A problem whose
# answer contradicts its status in problems.tsv counts as wrong.
#
# Prints one line per step that does not follow and per wrong answer, one
# line "RULE: steps S, follow F" per checked rule, then "steps S, follow F,
# do not follow N, wrong answers W (P proofs of Q problems)"; with -a also
# one line per problem that gave no step. Exits 1 when N or W is not 0, when
# no step was checked at all, or with -a when a problem gave no step; 2 on a
# bad command line and 77 when the benchmark folder or both checking
# provers are absent.
set -u

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
bench_dir=${TALVORO_BENCH_DIR:-$(dirname "$source_dir")/shared/bench}
talvoro=${TALVORO:-$source_dir/build/talvoro}

seconds=5
list=
jobs=4
keep=
every=0
names=0
most=0
rules=()
run_options="--propositional_to_bdd off --splitting backtracking"

usage() {
  sed -n '5p' "$0" | sed 's/^# *//' >&2
  exit 2
}

while getopts "t:l:j:k:ar:nm:o:" flag; do
  case $flag in
    t) seconds=$OPTARG ;;
    l) list=$OPTARG ;;
    j) jobs=$OPTARG ;;
    k) keep=$OPTARG ;;
    a) every=1 ;;
    r) rules+=("$OPTARG") ;;
    n) names=1 ;;
    m) most=$OPTARG ;;
    o) run_options=$OPTARG ;;
    *) usage ;;
  esac
done
if [[ ${#rules[@]} -eq 0 && $names == 0 ]]; then
  rules=(backtracking_split_refutation)
fi
checked_rules=${rules[*]}
shift $((OPTIND - 1))
[[ $# -eq 0 ]] || usage
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "-t takes a whole number of seconds" >&2; exit 2; }
[[ $jobs =~ ^[0-9]+$ && $jobs -gt 0 ]] || { echo "-j takes a positive number" >&2; exit 2; }
[[ $most =~ ^[0-9]+$ ]] || { echo "-m takes a whole number" >&2; exit 2; }
[[ -x $talvoro ]] || { echo "no talvoro binary at $talvoro" >&2; exit 2; }

if [[ ! -f $bench_dir/problems.tsv ]]; then
  echo "skipped: no benchmark folder at $bench_dir"
  exit 77
fi
have_spass=0
have_cvc5=0
command -v SPASS > /dev/null 2>&1 && have_spass=1
command -v cvc5 > /dev/null 2>&1 && have_cvc5=1
if [[ $have_spass == 0 && $have_cvc5 == 0 ]]; then
  echo "skipped: neither SPASS nor cvc5 is installed"
  exit 77
fi
if [[ -n $keep ]]; then
  mkdir -p "$keep" || exit 2
fi

# The problems to run and their expected statuses.
source "$here/problem-list.sh"
read_problems

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# follows / does-not-follow for one step problem.
verdict_of() {
  local step=$1 out
  if [[ $have_spass == 1 ]]; then
    out=$(timeout -k 2 15 SPASS -TPTP -TimeLimit=10 "$step" 2>&1)
    case $out in
      *"Proof found"*) echo follows; return ;;
      *"Completion found"*) echo "does-not-follow (SPASS found a counter-model)"; return ;;
    esac
  fi
  if [[ $have_cvc5 == 1 ]]; then
    # Then with full saturation of quantifiers, which decides the steps that
    # unfold definitions under quantifiers (folding of named subformulas).
    local flags
    for flags in "" --full-saturate-quant; do
      out=$(timeout -k 2 15 cvc5 --lang=tptp $flags --tlimit=10000 "$step" 2>&1)
      case $out in
        *"SZS status Theorem"* | *"SZS status Unsatisfiable"*) echo follows; return ;;
        *"SZS status CounterSatisfiable"* | *"SZS status Satisfiable"*)
          echo "does-not-follow (cvc5 found a counter-model)"; return ;;
      esac
    done
  fi
  echo "does-not-follow (undecided)"
}

# Runs one problem and checks its steps; writes NAME.answer and one line
# "verdict step" per checked step to NAME.steps.
run_one() {
  local name=$1 base=${1%.p} out=$work/$1.out answer=none
  local options
  read -r -a options <<< "$run_options"
  local start=${EPOCHREALTIME/[.,]/}
  # In a session of its own, so that its processes are those of its group.
  setsid timeout -k 2 $((seconds + 5)) "$talvoro" "${options[@]}" \
    --proof tptp --statistics none -t "$seconds" --input_file "$bench_dir/problems/$name" \
    > "$out" 2>&1 < /dev/null &
  local run=$!
  # A run still there 3 s past its own limit is at fault: what its
  # processes are doing then goes to NAME.state for the report.
  (
    while ((${EPOCHREALTIME/[.,]/} - start < (seconds + 3) * 1000000)); do
      kill -0 "$run" 2> /dev/null || exit 0
      sleep 0.1
    done
    for p in $(ps -eo pgid=,pid= | awk -v g="$run" '$1 == g {print $2}'); do
      echo "process $p: $(ps -o stat=,etime=,args= -p "$p") wchan $(cat "/proc/$p/wchan" 2> /dev/null)"
      grep -E '^(State|SigPnd|ShdPnd|SigBlk|SigIgn|SigCgt)' "/proc/$p/status" 2> /dev/null
      cat "/proc/$p/stack" 2> /dev/null
    done > "$work/$name.state"
  ) &
  local watcher=$!
  wait "$run" 2> /dev/null
  local code=$?
  wait "$watcher"
  echo "exit code $code after $(((${EPOCHREALTIME/[.,]/} - start) / 1000)) ms (limit $seconds s)" > "$work/$name.run"
  if grep -q '^Refutation found\.' "$out"; then
    answer=Unsatisfiable
  elif grep -q '^Refutation not found!' "$out"; then
    answer=Satisfiable
  fi
  echo "$answer" > "$work/$name.answer"
  : > "$work/$name.steps"
  [[ $answer == Unsatisfiable ]] || return 0

  # A proof entry is three lines: "fof(NAME,ROLE,(", "  FORMULA),", "  SOURCE)."
  # One step problem per refutation step; a premise absent from the proof
  # leaves the line "missing" in place of an axiom.
  mkdir -p "$work/$base"
  # With -n a step is checked when it rests on BDD names, which its
  # premises, printed after it, tell; so steps are chosen at the end.
  awk -v dir="$work/$base" -v rules="$checked_rules" -v names="$names" -v most="$most" '
    BEGIN { n = split(rules, list, " "); for (i = 1; i <= n; i++) wanted[list[i]] = 1 }
    function atoms(text) {
      gsub(/\$spl/, "talvoro_spl_", text)
      gsub(/\$bdd/, "talvoro_bdd_", text)
      return text
    }
    function restsOnNames(i,    n, j) {
      if (text[inference[i]] ~ /\$bddn[0-9]/) return 1
      n = split(inferencePremises[i], list, ",")
      for (j = 1; j <= n; j++) {
        if ((list[j] in text) && text[list[j]] ~ /\$bddn[0-9]/) return 1
      }
      return 0
    }
    /^fof\(/ { name = substr($0, 5); sub(/,.*/, "", name); state = 1; next }
    state == 1 { formula = substr($0, 3); sub(/\),$/, "", formula); text[name] = formula; state = 2; next }
    state == 2 {
      source = substr($0, 3); sub(/\)\.$/, "", source)
      rule = source
      if (sub(/^inference\(/, "", rule) && sub(/,.*/, "", rule)) {
        premises = source
        sub(/^inference\([^,]*,\[[^]]*\],\[/, "", premises)
        sub(/\]\)$/, "", premises)
        inference[++inferences] = name
        inferencePremises[inferences] = premises
        inferenceRule[inferences] = rule
      }
      state = 0
    }
    END {
      for (i = 1; i <= inferences; i++) {
        if ((rules == "" || (inferenceRule[i] in wanted)) && (!names || restsOnNames(i))) {
          chosen[++candidates] = i
        }
      }
      for (c = 1; c <= candidates; c++) {
        # Evenly spread: the candidate at which the share of MAX taken first
        # reaches a whole step.
        if (most > 0 && candidates > most && int(c * most / candidates) == int((c - 1) * most / candidates)) {
          continue
        }
        i = chosen[c]
        steps[++count] = inference[i]
        stepPremises[count] = inferencePremises[i]
        stepRule[count] = inferenceRule[i]
      }
      for (i = 1; i <= count; i++) {
        file = sprintf("%s/step%04d.p", dir, i)
        print "% " steps[i] " from " stepPremises[i] " by " stepRule[i] > file
        n = split(stepPremises[i], list, ",")
        for (j = 1; j <= n; j++) {
          if (list[j] in text) {
            print "fof(" list[j] ",axiom,(" atoms(text[list[j]]) "))." > file
          } else {
            print "% missing " list[j] > file
          }
        }
        print "fof(" steps[i] ",conjecture,(" atoms(text[steps[i]]) "))." > file
        close(file)
      }
    }
  ' "$out"
  local step verdict
  for step in "$work/$base"/step*.p; do
    [[ -e $step ]] || continue
    if grep -q '^% missing ' "$step"; then
      verdict="does-not-follow (a premise is not in the proof)"
    else
      verdict=$(verdict_of "$step")
    fi
    echo "$verdict|$step" >> "$work/$name.steps"
  done
}
export -f run_one verdict_of
export work seconds talvoro bench_dir have_spass have_cvc5 run_options checked_rules names most

printf '%s\n' "${problems[@]}" | xargs -r -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}

declare -A rule_steps rule_follow
steps=0
follow=0
failing=0
wrong=0
proofs=0
stepless=0
for name in "${problems[@]}"; do
  answer=$(cat "$work/$name.answer" 2> /dev/null || echo none)
  want=$(sign_of "${expected[$name]}")
  got=$(sign_of "$answer")
  if [[ $got != none && $got != "$want" ]]; then
    wrong=$((wrong + 1))
    echo "WRONG: $name is ${expected[$name]}, talvoro said $answer"
  fi
  [[ $answer == Unsatisfiable ]] && proofs=$((proofs + 1))
  if [[ $every == 1 && ! -s $work/$name.steps ]]; then
    stepless=$((stepless + 1))
    if [[ $answer == Unsatisfiable ]]; then
      what="of ${checked_rules// /, }"
      [[ $names == 1 ]] && what="resting on BDD names${checked_rules:+ of ${checked_rules// /, }}"
      echo "NO STEP: $name has no step $what in its proof"
    else
      echo "NO STEP: $name gave no proof; its run: $(cat "$work/$name.run" 2> /dev/null)"
      if [[ -s $work/$name.state ]]; then
        echo "--- its processes $((seconds + 3)) s after its start:"
        cat "$work/$name.state"
      fi
      echo "--- what it printed:"
      head -n 40 "$work/$name.out" 2> /dev/null
      echo "---"
    fi
  fi
  while IFS='|' read -r verdict step; do
    steps=$((steps + 1))
    rule=$(sed -n '1s/.* by //p' "$step")
    rule_steps[$rule]=$((${rule_steps[$rule]:-0} + 1))
    if [[ $verdict == follows ]]; then
      follow=$((follow + 1))
      rule_follow[$rule]=$((${rule_follow[$rule]:-0} + 1))
      continue
    fi
    failing=$((failing + 1))
    echo "DOES NOT FOLLOW: $name $(sed -n '1s/^% //p' "$step"): ${verdict#does-not-follow }"
    if [[ -n $keep ]]; then
      cp "$step" "$keep/${name%.p}-$(basename "$step")"
    fi
  done < "$work/$name.steps"
done

# The rules asked for, else those of the steps checked.
report_rules=("${rules[@]}")
if [[ ${#report_rules[@]} -eq 0 ]]; then
  mapfile -t report_rules < <(printf '%s\n' "${!rule_steps[@]}" | sort)
fi
for rule in "${report_rules[@]}"; do
  [[ -n $rule ]] || continue
  echo "$rule: steps ${rule_steps[$rule]:-0}, follow ${rule_follow[$rule]:-0}"
done
echo "steps $steps, follow $follow, do not follow $failing, wrong answers $wrong ($proofs proofs of ${#problems[@]} problems)"
# A run that checked nothing has shown nothing.
if [[ $steps == 0 ]]; then
  echo "no step was checked"
fi
[[ $failing == 0 && $wrong == 0 && $steps != 0 && $stepless == 0 ]]
