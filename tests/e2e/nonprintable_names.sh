#!/usr/bin/env bash
# Problems whose names hold a NUL, a line end or another control byte are
# refused as ill-formed in every mode that reads them: plain, --mode casc
# (exit 1 with the lexer's report on standard output), casc_ltb and
# casc_simple_ltb (the problem is given up, its output file never made,
# the batch ends with exit 0). No such run says Theorem, and no byte of the
# problem's names reaches the output raw: the reports show such a byte by
# its code. A comment may hold any byte and is skipped. A line per run
# tells what it gave.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# With the NUL bytes taken out this problem is CounterSatisfiable: it must
# not pass for a Theorem.
printf "talvoro(option,show_active,on).\nfof(a,axiom,![X]:('p\0B'(X) => 'p\0B'('f\0W'(X)))).\n\
fof(b,axiom,'p\0B'(c)).\nfof(g,conjecture,'p\0B'(g(c))).\n" > "$work/quoted_nul.p"
# A theorem whose proof would print a name that holds a status line.
printf "fof(a,axiom,'p\n%% SZS status CounterSatisfiable for x'(c)).\n\
fof(g,conjecture,?[X]:'p\n%% SZS status CounterSatisfiable for x'(X)).\n" > "$work/quoted_line_end.p"
printf "fof(a,axiom,'p\033[2J'(c)).\nfof(g,conjecture,'p\033[2J'(c)).\n" > "$work/quoted_escape.p"
# The TPTP reader has no distinct objects: a double quote is refused
# wherever it stands.
printf 'fof(a,axiom,p("a\0B")).\nfof(g,conjecture,p("a\0B")).\n' > "$work/distinct_nul.p"
printf "fof(a,axiom,'p\0B').\n" > "$work/inc_nul.ax"
printf "include('%s').\nfof(g,conjecture,p).\n" "$work/inc_nul.ax" > "$work/include_nul.p"
printf "talvoro(option,show_active,'on\0B').\nfof(a,axiom,p).\nfof(g,conjecture,p).\n" > "$work/directive_nul.p"
printf 'fof(a,axiom,p\001).\nfof(g,conjecture,p).\n' > "$work/bare_control.p"
printf '%% a\0B\001\nfof(a,axiom,p). /* \0W\n\033 */\nfof(g,conjecture,p).\n' > "$work/comment_nul.p"
printf '(BG_PUSH (FORALL (x) (IMPLIES (p\0B x) (p\0B (f\0W x)))))\n(BG_PUSH (p\0B c))\n(p\0B (g c))\n' \
  > "$work/simplify_nul.smp"
printf '(BG_PUSH (|p\n%% SZS status CounterSatisfiable for s| c))\n(|p\n%% SZS status CounterSatisfiable for s| c)\n' \
  > "$work/simplify_line_end.smp"

# fixture: what each must give; the refusals' report on standard output.
declare -A expected=(
  [quoted_nul.p]="Lexer exception: non-printable character \\x00 in quoted string in line 2"
  [quoted_line_end.p]="Lexer exception: line end in quoted string in line 1"
  [quoted_escape.p]="Lexer exception: non-printable character \\x1b in quoted string in line 1"
  [distinct_nul.p]='Lexer exception: illegal character " in line 1'
  [include_nul.p]="Lexer exception: non-printable character \\x00 in quoted string in line 1"
  [directive_nul.p]="Lexer exception: non-printable character \\x00 in quoted string in line 1"
  [bare_control.p]="Lexer exception: illegal character \\x01 in line 1"
  [comment_nul.p]=Theorem
  [simplify_nul.smp]="Lexer exception: non-printable character \\x00 in name in line 1"
  [simplify_line_end.smp]="Lexer exception: line end in quoted string in line 1"
)

# summary OUT ERR CODE: one line of what a run gave, control bytes shown.
summary() {
  local statuses
  statuses=$(grep -a "SZS status\|^Solved \|^Refutation" "$1" | grep -av "Started\|Ended" | tr '\n' ';')
  printf 'exit %s; %s %s; stderr: %s' "$3" "$statuses" "$(grep -a -m1 "exception\|^User error" "$1")" "$(head -c 200 "$2")" |
    cat -v | tr '\n' ' '
}

# check NAME MODE CODE: the run's output in $work/out and $work/err.
check() {
  local name=$1 mode=$2 code=$3 want=${expected[$1]} batch=
  [[ $mode == casc_*ltb ]] && batch=1
  echo "$name $mode: $(summary "$work/out" "$work/err" "$code")"
  if [[ $(cat "$work/out" "$work/err" | LC_ALL=C tr -d -c '\000-\010\013-\037\177' | wc -c) != 0 ]]; then
    fail "$name $mode: a control byte reached the output"
  fi
  if [[ $want == Theorem ]]; then
    if [[ -n $batch ]]; then
      grep -qx "% SZS status Theorem for $work/$name" "$work/out" && grep -qx "Solved 1 out of 1" "$work/out" &&
        [[ $code == 0 ]] || fail "$name $mode: not solved"
    else
      grep -q "^% SZS status Theorem for \|^Refutation found" "$work/out" && [[ $code == 0 ]] ||
        fail "$name $mode: not solved"
    fi
    return
  fi
  grep -aqi "theorem" "$work/out" "$work/err" && fail "$name $mode: an ill-formed problem said Theorem"
  grep -aqxF "$want" "$work/out" || fail "$name $mode: no report \"$want\" on standard output"
  if [[ -n $batch ]]; then
    grep -qx "% SZS status GaveUp for $work/$name" "$work/out" && grep -qx "Solved 0 out of 1" "$work/out" ||
      fail "$name $mode: the problem was not given up"
    [[ $code == 0 ]] || fail "$name $mode: exit $code, not 0"
    [[ -e $work/$name.out ]] && fail "$name $mode: the problem's output file was made"
  else
    [[ $code == 1 ]] || fail "$name $mode: exit $code, not 1"
  fi
}

for name in $(printf '%s\n' "${!expected[@]}" | sort); do
  syntax=tptp
  [[ $name == *.smp ]] && syntax=simplify
  for mode in plain casc casc_ltb casc_simple_ltb; do
    if [[ $mode == plain ]]; then
      timeout 120 "$prover" --input_syntax "$syntax" --show_active on -t 20 --input_file "$work/$name" \
        > "$work/out" 2> "$work/err"
    elif [[ $mode == casc ]]; then
      timeout 120 "$prover" --mode casc --input_syntax "$syntax" -t 20 --input_file "$work/$name" \
        > "$work/out" 2> "$work/err"
    elif [[ $syntax == tptp ]]; then
      rm -f "$work/$name.out"
      write_batch_file "$work/batch.txt" 20 60 "$work/$name" "$work/$name.out"
      timeout 120 "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/out" 2> "$work/err"
    else
      continue
    fi
    check "$name" "$mode" $?
  done
done

# The shared include files of a casc_ltb batch are read before its first
# problem: an error there ends the batch with exit code 1.
{
  printf '%s\n' "% SZS start BatchConfiguration" "division.category LTB.TEST" "limit.time.problem.wc 20" \
    "limit.time.overall.wc 60" "% SZS end BatchConfiguration" "% SZS start BatchIncludes" \
    "include('$work/inc_nul.ax')." "% SZS end BatchIncludes" "% SZS start BatchProblems" \
    "$work/comment_nul.p $work/comment_nul.p.out" "% SZS end BatchProblems"
} > "$work/batch.txt"
timeout 120 "$prover" --mode casc_ltb --input_file "$work/batch.txt" > "$work/out" 2> "$work/err"
code=$?
echo "shared include casc_ltb: $(summary "$work/out" "$work/err" "$code")"
[[ $code == 1 ]] && grep -qxF "${expected[include_nul.p]}" "$work/out" && ! grep -aqi "theorem" "$work/out" ||
  fail "shared include casc_ltb: not refused with exit code 1"
[[ $(LC_ALL=C tr -d -c '\000-\010\013-\037\177' < "$work/out" | wc -c) == 0 ]] ||
  fail "shared include casc_ltb: a control byte reached the output"
exit $status
