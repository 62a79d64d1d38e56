#!/usr/bin/env bash
# Checks talvoro's interpolants of coloured benchmark problems.
#
#   bench/interpolant-check.sh [-t SECONDS] [-n COUNT] [-l LIST] [-j JOBS] [-b BINARY] [-o OPTIONS] [-k DIR] [-r SEED] [-e COMMAND] [-a]
#
# Each problem with a conjecture (or negated conjecture) is coloured by
# interpolant_colour: the conjectures form the right part, every other
# unit the left part; with -r the right part also takes a random half of
# the other units, so that problems without a conjecture are coloured too.
# A symbol of one part only takes that part's colour, a symbol of both
# stays transparent. talvoro runs on it with
#   --show_interpolant on OPTIONS
# (OPTIONS default: none, so that the program's own defaults split clauses
# and name them in BDD definitions) for SECONDS (default 10). A run gives
# one answer line, "Interpolant: " or "Interpolant refused: " (more make
# it wrong). An interpolant is right when it reads as a closed formula,
# names only shared symbols (every name, bare, quoted or "$"-prefixed,
# with its kind and arity a symbol of both parts), follows from the left
# part and contradicts the right part; SPASS decides each of the two
# problems, cvc5 when SPASS does not (30 s each, each where installed),
# and the command given with -e when neither does. An interpolant over BDD
# atoms is checked with the "BDD definition:" lines it rests on as axioms
# of both problems (bench/interpolant-definitions.py); they must read as
# closed formulas over shared symbols too, and an atom that no line
# defines, a definition that rests on itself and a name defined twice make
# it wrong.
# With -b, the second binary's interpolant takes the first one's verdict
# when it and its definitions are the same. It is wrong when it names
# another symbol or when one of them finds a counter-model, unknown when
# neither decides. A run that answers satisfiable for a problem that
# problems.tsv calls unsatisfiable, or the other way round, is wrong too.
# A run that refuses its interpolant is counted as refused; the refusal is
# right only when the symbol it names is in neither part and is one the
# prover made: talvoro runs once more with its proof printed, and a step
# of the proof must name the symbol. It is wrong when the left or the
# right part has the symbol, when the proof does not name it, or when it
# is the equality proxy (sQ1_eqProxy with any number of "_"), the
# prover's name for equality; unknown when the run with the proof does not
# refuse alike.
#
# -t  time per run in seconds (default 10)
# -n  stop once COUNT interpolants were checked (default: all)
# -l  file naming the problems, one a line: a name of the benchmark folder
#     (".p" may be left out) or a path (relative to the file's folder),
#     then options of its own, given after OPTIONS (default: the positive problems of problems.tsv);
#     '#' starts a comment
# -j  problems run at once (default 3)
# -b  a second talvoro (built from an earlier tree) run on the same
#     coloured problems: wherever its interpolant is right, talvoro's must
#     be the same text
# -o  the options given after --show_interpolant on
# -k  folder that keeps the check problems of every wrong interpolant
# -r  colour by random halves of the units that are not conjectures, the
#     halves chosen by SEED (an unsigned number)
# -e  a further prover for what SPASS and cvc5 leave open: a command that
#     takes a TPTP problem file as its last argument, keeps to 30 s and
#     prints an SZS status line
# -a  also fail when a problem gives no interpolant to check (no part to
#     colour, no refutation, or a refusal)
#
# The binary is $TALVORO, else build/talvoro of this source tree; the
# colouring tool $INTERPOLANT_COLOUR, else the one in build/; the benchmark
# folder $TALVORO_BENCH_DIR, else ../shared/bench. Without SPASS, cvc5 and
# a command given with -e only the symbols are checked.
#
# Prints one line per wrong, unknown, refused or changed interpolant, then
# "checked C, right R, wrong W, unknown U, refused F, wrongly refused G,
# over BDD definitions D" (D: the right or unknown ones that rest on
# definitions) and, with -b, one line per wrong or refused interpolant of
# the second talvoro and "before: checked C, right R, wrong W; the same
# wherever right before: S of R". Exits 1 when W or G is not 0, when an
# interpolant right before changed, when nothing was checked or, with -a,
# when a problem gave nothing to check or a refusal; 2 on a bad command
# line and 77 when the benchmark folder is absent and no list was given,
# or without python3.
set -u

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
bench_dir=${TALVORO_BENCH_DIR:-$(dirname "$source_dir")/shared/bench}
talvoro=${TALVORO:-$source_dir/build/talvoro}
colour=${INTERPOLANT_COLOUR:-$source_dir/build/tests/tools/interpolantcheck/interpolant_colour}
source "$here/problem-list.sh"

seconds=10
count=0
list=
jobs=3
before=
options=
keep=
seed=
every=0
further=

usage() {
  sed -n '4p' "$0" | sed 's/^# *//' >&2
  exit 2
}

while getopts "t:n:l:j:b:o:k:r:e:a" flag; do
  case $flag in
    t) seconds=$OPTARG ;;
    n) count=$OPTARG ;;
    l) list=$OPTARG ;;
    j) jobs=$OPTARG ;;
    b) before=$OPTARG ;;
    o) options=$OPTARG ;;
    k) keep=$OPTARG ;;
    r) [[ $OPTARG =~ ^[0-9]+$ ]] || usage; seed=$OPTARG ;;
    e) further=$OPTARG ;;
    a) every=1 ;;
    *) usage ;;
  esac
done
[[ $OPTIND -le $# ]] && usage

for tool in "$talvoro" "$colour" $before; do
  if [[ ! -x $tool ]]; then
    echo "no program $tool" >&2
    exit 2
  fi
done

if ! command -v python3 > /dev/null; then
  echo "skipped: no python3"
  exit 77
fi

# The status of each benchmark problem by file name, where problems.tsv
# is there.
declare -A statuses=()
if [[ -f $bench_dir/problems.tsv ]]; then
  while IFS=$'\t' read -r file expected _; do
    statuses[$file]=$expected
  done < <(tail -n +2 "$bench_dir/problems.tsv")
fi

problems=()
# Options of each problem, given after OPTIONS.
extras=()
# The status that problems.tsv gives each problem, or nothing.
expects=()
if [[ -n $list ]]; then
  while read -r line extra; do
    line=${line%%#*}
    [[ -z $line ]] && continue
    extra=${extra%%#*}
    known=false
    if [[ $line != */* ]]; then
      line=$bench_dir/problems/$line
      known=true
    elif [[ $line != /* ]]; then
      line=$(dirname "$list")/$line
    fi
    [[ $line == *.p ]] || line=$line.p
    problems+=("$line")
    extras+=("$extra")
    expect=
    $known && expect=${statuses[$(basename "$line")]:-}
    expects+=("$expect")
  done < "$list"
else
  if [[ ! -f $bench_dir/problems.tsv ]]; then
    echo "skipped: $bench_dir/problems.tsv is absent"
    exit 77
  fi
  while IFS=$'\t' read -r file expected _; do
    case $expected in
      Theorem | Unsatisfiable | ContradictoryAxioms)
        problems+=("$bench_dir/problems/$file")
        extras+=("")
        expects+=("$expected")
        ;;
    esac
  done < <(tail -n +2 "$bench_dir/problems.tsv")
fi

spass=false
cvc5=false
command -v SPASS > /dev/null && spass=true
command -v cvc5 > /dev/null && cvc5=true

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# proved, refuted or unknown for the TPTP problem $1.
decide() {
  local out
  if $spass; then
    out=$(cd "$(dirname "$1")" && timeout 40 SPASS -TPTP -TimeLimit=30 "$(basename "$1")" 2>&1)
    [[ $out == *"Proof found"* ]] && { echo proved; return; }
    [[ $out == *"Completion found"* ]] && { echo refuted; return; }
  fi
  if $cvc5; then
    out=$(timeout 40 cvc5 --lang=tptp --tlimit=30000 "$1" 2>&1)
    [[ $out =~ "SZS status "(Theorem|Unsatisfiable) ]] && { echo proved; return; }
    [[ $out =~ "SZS status "(CounterSatisfiable|Satisfiable) ]] && { echo refuted; return; }
  fi
  if [[ -n $further ]]; then
    # shellcheck disable=SC2086
    out=$(timeout 40 $further "$1" 2>&1)
    [[ $out =~ "SZS status "(Theorem|Unsatisfiable) ]] && { echo proved; return; }
    [[ $out =~ "SZS status "(CounterSatisfiable|Satisfiable) ]] && { echo refuted; return; }
  fi
  echo unknown
}

# The verdict on the refusal line $1 of a run on the coloured problem in
# folder $2: right when the symbol it names is in neither part and is one
# the run made, which its proof shows. The proof comes from a run of
# talvoro $3 with the further options $4 that prints it, into the file $5.
refusal() {
  local line=$1 dir=$2 prover=$3 extra=$4 proof=$5 name side
  name=$(sed -n 's/^Interpolant refused: it would name \(.*\), which neither part has$/\1/p' <<< "$line")
  if [[ -z $name ]]; then
    echo "refused wrongly: cannot tell which symbol \"${line#Interpolant refused: }\" names"
    return
  fi
  if grep -qxF -- "$name" "$dir/shared"; then
    echo "refused wrongly: it would name $name, which both parts have"
    return
  fi
  side=$(awk -F', ' -v name="$name" '$1 == "talvoro(symbol" && $3 == name { sub(/\)\.$/, "", $5); print $5; exit }' \
    "$dir/coloured.p")
  if [[ -n $side ]]; then
    echo "refused wrongly: it would name $name, which the $side part has"
    return
  fi
  # The equality proxy stands for equality, which needs no shared name.
  if [[ $name =~ ^sQ1_eqProxy_*$ ]]; then
    echo "refused wrongly: it would name $name, the prover's name for equality"
    return
  fi
  # shellcheck disable=SC2086
  timeout $((seconds + 30)) "$prover" --show_interpolant on $options $extra --proof on --statistics none \
    -t "$seconds" --input_file "$dir/coloured.p" 2> /dev/null > "$proof"
  if ! grep -qxF -- "$line" "$proof"; then
    echo "unknown: the run that prints its proof does not refuse alike"
    return
  fi
  # The name as a whole symbol of a proof step.
  if ! NAME=$name awk 'BEGIN { name = ENVIRON["NAME"]; word = "[A-Za-z0-9_$'"'"']" }
      /^[0-9]+\. / {
        rest = $0
        while ((at = index(rest, name)) > 0) {
          before = at > 1 ? substr(rest, at - 1, 1) : ""
          after = substr(rest, at + length(name), 1)
          if (before !~ word && after !~ word) { found = 1; exit }
          rest = substr(rest, at + 1)
        }
      }
      END { exit !found }' "$proof"; then
    echo "refused wrongly: it would name $name, which its proof does not have"
    return
  fi
  echo "refused: it would name $name, which neither part has"
}

# Writes to $2 the interpolant talvoro $1 gives, with the further options
# $5, for the coloured problem in folder $3 (nothing without one), and to
# $4 its verdict: right, wrong (with the reason), unknown or refused. $6
# is the problem's status in problems.tsv, or nothing.
interpolate() {
  local prover=$1 text=$2 dir=$3 verdict=$4 extra=$5 expect=$6
  : > "$text"
  rm -f "$verdict.defined"
  # shellcheck disable=SC2086
  timeout $((seconds + 30)) "$prover" --show_interpolant on $options $extra --proof off --statistics none \
    -t "$seconds" --input_file "$dir/coloured.p" 2> /dev/null > "$text.out"
  sed -n 's/^Interpolant: //p' "$text.out" > "$text"
  local answer
  answer=$(answer_of "$text.out")
  local want got
  want=$(sign_of "$expect")
  got=$(sign_of "$answer")
  if [[ $want != none && $got != none && $want != "$got" ]]; then
    echo "wrong: answered $answer, the problem is $expect" > "$verdict"
    return 0
  fi
  # One answer line: an interpolant or a refusal.
  local answers
  answers=$(grep -c '^Interpolant' "$text.out")
  if ((answers == 0)); then
    return 1
  fi
  if ((answers > 1)); then
    echo "wrong: $answers answer lines" > "$verdict"
    return 0
  fi
  local refused
  if refused=$(grep '^Interpolant refused: ' "$text.out"); then
    refusal "$refused" "$dir" "$prover" "$extra" "$text.proof" > "$verdict"
    return 0
  fi
  # The interpolant and the definitions it rests on, their names checked,
  # the BDD atoms as propositional symbols of a prefix of their own.
  local expanded
  expanded=$(python3 "$here/interpolant-definitions.py" "$text.out" "$dir/left.p" "$dir/right.p")
  case $? in
    0) ;;
    1)
      echo "wrong: ${expanded#wrong }" > "$verdict"
      return 0
      ;;
    *)
      echo "wrong: the interpolant's check failed" > "$verdict"
      return 0
      ;;
  esac
  local formula definitions
  formula=$(sed -n 's/^interpolant //p' <<< "$expanded")
  definitions=$(sed -n 's/^definition //p' <<< "$expanded")
  [[ -z $definitions ]] || : > "$verdict.defined"
  if ! $spass && ! $cvc5 && [[ -z $further ]]; then
    echo right > "$verdict"
    return 0
  fi
  # The same formulas as the other binary's were checked already.
  local key=$dir/checked.key
  printf '%s\n%s\n' "$formula" "$definitions" > "$key.new"
  if cmp -s "$key.new" "$key"; then
    cp "$dir/checked.verdict" "$verdict"
    return 0
  fi
  local prefix=$dir/$(basename "$prover")
  local axioms=
  if [[ -n $definitions ]]; then
    axioms=$(awk '{ print "fof(talvoro_definition_" NR ", axiom, " $0 ")." }' <<< "$definitions")
  fi
  { cat "$dir/left.p"; [[ -z $axioms ]] || echo "$axioms"; echo "fof(interpolant, conjecture, $formula)."; } > "$prefix.implied.p"
  { cat "$dir/right.p"; [[ -z $axioms ]] || echo "$axioms"; echo "fof(interpolant, axiom, $formula)."; } > "$prefix.separated.p"
  local implied separated
  implied=$(decide "$prefix.implied.p")
  separated=$(decide "$prefix.separated.p")
  if [[ $implied == refuted ]]; then
    echo "wrong: does not follow from the left part" > "$verdict"
  elif [[ $separated == refuted ]]; then
    echo "wrong: does not contradict the right part" > "$verdict"
  elif [[ $implied == proved && $separated == proved ]]; then
    echo right > "$verdict"
  else
    echo "unknown: left part $implied, right part $separated" > "$verdict"
  fi
  mv "$key.new" "$key"
  cp "$verdict" "$dir/checked.verdict"
}

# One problem ($1, with the further options $3): its folder $2 gets the
# coloured problem, the interpolants and the verdicts; "result" says none
# when there is nothing to check.
check() {
  local problem=$1 dir=$2 extra=$3 expect=$4
  mkdir -p "$dir"
  # shellcheck disable=SC2086
  if ! "$colour" "$problem" "$dir" $seed > /dev/null 2>&1; then
    echo none > "$dir/result"
    return
  fi
  if ! interpolate "$talvoro" "$dir/interpolant" "$dir" "$dir/verdict" "$extra" "$expect"; then
    echo none > "$dir/result"
    return
  fi
  if [[ -n $before ]]; then
    interpolate "$before" "$dir/interpolant.before" "$dir" "$dir/verdict.before" "$extra" "$expect" ||
      echo none > "$dir/verdict.before"
  fi
  echo done > "$dir/result"
}

checked=0 right=0 wrong=0 unknown=0 refused=0 wrongly_refused=0 defined=0 none=0
before_checked=0 before_right=0 before_wrong=0 same=0 changed=0
failed=0

# Counts the finished problem $1 (its folder $2).
tally() {
  local name=$1 dir=$2 verdict
  if [[ $(cat "$dir/result") != done ]]; then
    none=$((none + 1))
    ((every)) && echo "$name: no interpolant to check"
    return
  fi
  if ((count > 0 && checked >= count)); then
    return
  fi
  checked=$((checked + 1))
  verdict=$(cat "$dir/verdict")
  [[ -f $dir/verdict.defined && ($verdict == right || $verdict == unknown*) ]] && defined=$((defined + 1))
  case $verdict in
    right) right=$((right + 1)) ;;
    "refused wrongly"*)
      refused=$((refused + 1))
      wrongly_refused=$((wrongly_refused + 1))
      echo "$name: $verdict"
      ;;
    refused*)
      refused=$((refused + 1))
      echo "$name: $verdict"
      ;;
    wrong*)
      wrong=$((wrong + 1))
      echo "$name: $verdict: $(head -c 300 "$dir/interpolant")"
      if [[ -n $keep ]]; then
        mkdir -p "$keep/$name" && cp "$dir"/coloured.p "$dir"/*.implied.p "$dir"/*.separated.p "$keep/$name"/ 2> /dev/null
      fi
      ;;
    *)
      unknown=$((unknown + 1))
      echo "$name: $verdict"
      ;;
  esac
  if [[ -n $before ]]; then
    local old
    old=$(cat "$dir/verdict.before")
    [[ $old == none ]] && return
    before_checked=$((before_checked + 1))
    if [[ $old == wrong* ]]; then
      before_wrong=$((before_wrong + 1))
      echo "$name: before: $old"
    fi
    [[ $old == refused* ]] && echo "$name: before: $old"
    if [[ $old == right ]]; then
      before_right=$((before_right + 1))
      if cmp -s "$dir/interpolant" "$dir/interpolant.before"; then
        same=$((same + 1))
      else
        changed=$((changed + 1))
        echo "$name: right before, now different ($verdict)"
      fi
    fi
  fi
}

running=()
names=()
index=0
for i in "${!problems[@]}"; do
  if ((count > 0 && checked >= count)); then
    break
  fi
  problem=${problems[$i]}
  name=$(basename "$problem" .p)
  check "$problem" "$work/$index" "${extras[$i]}" "${expects[$i]}" &
  running+=("$!")
  names+=("$name:$index")
  index=$((index + 1))
  while ((${#running[@]} >= jobs)); do
    wait "${running[0]}"
    tally "${names[0]%%:*}" "$work/${names[0]##*:}"
    running=("${running[@]:1}")
    names=("${names[@]:1}")
  done
done
while ((${#running[@]} > 0)); do
  wait "${running[0]}"
  tally "${names[0]%%:*}" "$work/${names[0]##*:}"
  running=("${running[@]:1}")
  names=("${names[@]:1}")
done

echo "checked $checked, right $right, wrong $wrong, unknown $unknown, refused $refused," \
  "wrongly refused $wrongly_refused, over BDD definitions $defined"
if [[ -n $before ]]; then
  echo "before: checked $before_checked, right $before_right, wrong $before_wrong; the same wherever right before: $same of $before_right"
fi
((wrong > 0 || wrongly_refused > 0 || changed > 0 || checked == 0 || (every && none + refused > 0))) && failed=1
exit $failed
