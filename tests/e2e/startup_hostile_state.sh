#!/usr/bin/env bash
# Starts talvoro with process state that a careless caller leaves and exec
# keeps, and checks that each run still ends as it would otherwise:
# 1. a signal blocked and pending at exec (SIGALRM, SIGUSR1): `--version`
#    prints its line and a tautology is proved (needs perl);
# 2. an interval timer of CPU time running (ITIMER_VIRTUAL, ITIMER_PROF): a
#    run without proof ends at its time limit; the real-time timer
#    (ITIMER_REAL) expiring in the start-up: `--version` prints its line
#    (needs perl's Time::HiRes, and strace to hold the start-up);
# 3. standard descriptors closed: no process line of a batch run lands in
#    the problem's output file, and what the caller closed still fails as
#    it would (reading standard input, writing standard output);
# 4. a stack of 256 KiB and a term nested 1,000 deep: every mode reports
#    the overflow as a SIGSEGV (spider mode by its '!' line) with exit code
#    2 instead of dying silently.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
endless=$(cd "$(dirname "$0")/../tools/casc" && pwd)/endless.p
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# expect LABEL CODE: the last run's exit code (in $code) is CODE.
expect() {
  [[ $code == "$2" ]] || fail "$1: exit code $code, expected $2"
}

echo 'fof(c, conjecture, p | ~p).' > "$work/taut.p"
cp "$endless" "$work/endless.p"
version='Talvoro 0.6 (revision 903)'

# 1. Blocked and pending signals.
if command -v perl > /dev/null; then
  for signal in ALRM USR1; do
    pending=(perl -MPOSIX -e '
      my $s = POSIX->can("SIG" . shift)->();
      sigprocmask(SIG_BLOCK, POSIX::SigSet->new($s)) or die;
      kill $s, $$;
      exec @ARGV or die' "$signal")
    "${pending[@]}" "$prover" --version > "$work/out" 2>&1
    code=$?
    expect "--version, SIG$signal pending" 0
    [[ $(cat "$work/out") == "$version" ]] || fail "--version, SIG$signal pending: not the version line alone"
    "${pending[@]}" "$prover" --input_file "$work/taut.p" > "$work/out" 2>&1
    code=$?
    expect "proof, SIG$signal pending" 0
    grep -q '^Refutation found\.' "$work/out" || fail "proof, SIG$signal pending: no refutation"
  done
else
  echo "perl is absent: pending signals are not tried"
fi

# 2. Interval timers of CPU time. The first expiry after a second of CPU
# time, within the run's 3 s, and after the start-up of a sanitizer build,
# whose runtime starts before any code of the program can stop the timers.
# Discount, since the default algorithm may give up before the limit on a
# loaded machine.
if perl -MTime::HiRes -e 1 2> /dev/null; then
  for timer in ITIMER_VIRTUAL ITIMER_PROF; do
    perl -MTime::HiRes=setitimer,"$timer" -e '
      my $t = shift;
      setitimer(Time::HiRes->can($t)->(), 1, 1);
      exec @ARGV or die' "$timer" "$prover" --input_file "$work/endless.p" -t 3 \
      --saturation_algorithm discount > "$work/out" 2>&1
    code=$?
    expect "$timer running" 1
    grep -qx 'Time limit reached!' "$work/out" || fail "$timer running: not ended by the time limit"
  done
  # The real-time timer, set to expire 1 s after exec, well after the
  # loader (a SIGALRM before any code of the program runs ends it whatever
  # it does). strace holds the start-up for 3 s at its first sigaltstack
  # call, between the earliest set-up and the clock's start, so that the
  # expiry falls there on any machine.
  if strace -f -qq -o /dev/null -e trace=sigaltstack true 2> /dev/null; then
    held=(strace -f -qq -o /dev/null -e trace=sigaltstack -e inject=sigaltstack:delay_enter=3000000)
    real=(perl -MTime::HiRes=setitimer,ITIMER_REAL -e 'setitimer(ITIMER_REAL, 1, 0); exec @ARGV or die')
    "${held[@]}" "${real[@]}" "$prover" --version > "$work/out" 2>&1
    code=$?
    label="--version, ITIMER_REAL expiring in the start-up"
    expect "$label" 0
    [[ $(cat "$work/out") == "$version" ]] || fail "$label: not the version line alone"
  else
    echo "strace is absent or cannot trace: ITIMER_REAL in the start-up is not tried"
  fi
else
  echo "perl's Time::HiRes is absent: interval timers are not tried"
fi

# 3. Closed standard descriptors.
write_batch_file "$work/batch.txt" 10 20 "$work/taut.p" "$work/taut.out"
for mode in casc_ltb casc_simple_ltb; do
  for closed in '0<&- 1>&-' '0<&- 1>&- 2>&-'; do
    rm -f "$work/taut.out"
    (cd "$work" && eval "exec $closed" && exec "$prover" --mode "$mode" --input_file batch.txt) 2> /dev/null
    code=$?
    cp "$work/taut.out" "$work/out" 2> /dev/null || echo "(no output file)" > "$work/out"
    grep -q '^% SZS status Theorem for ' "$work/out" || fail "$mode, $closed: the problem's output has no result"
    if grep -Eq '^(writer pid|slice pid|terminated|solver pid|Hi )' "$work/out"; then
      fail "$mode, $closed: process lines in the problem's output"
    fi
    # The batch's own lines went to a closed standard output.
    expect "$mode, $closed" 1
  done
done
(exec 0<&- && exec "$prover") > "$work/out" 2>&1
code=$?
expect "standard input closed" 1
grep -q '^User error: Cannot read standard input: ' "$work/out" || fail "standard input closed: no read error"
(exec 1>&- && exec "$prover" --input_file "$work/taut.p") 2> "$work/out"
code=$?
expect "standard output closed" 1
grep -qx 'Error writing to standard output' "$work/out" || fail "standard output closed: no write error"

# 4. A small stack and a deep term.
if (ulimit -s 256) 2> /dev/null; then
  {
    printf 'fof(deep, conjecture, p('
    for ((i = 0; i < 1000; i++)); do printf 'f('; done
    printf 'a'
    for ((i = 0; i < 1000; i++)); do printf ')'; done
    printf ')).\n'
  } > "$work/deep.p"
  for mode in talvoro casc clausify profile spider; do
    (ulimit -s 256 && exec "$prover" --mode "$mode" --input_file "$work/deep.p" -t 5) > "$work/out" 2>&1
    code=$?
    expect "$mode, small stack" 2
    if [[ $mode == spider ]]; then
      grep -q '^! deep ' "$work/out" || fail "$mode, small stack: no spider line"
    else
      grep -q '^Aborted by signal SIGSEGV' "$work/out" || fail "$mode, small stack: no report"
    fi
  done
else
  echo "the stack limit cannot be lowered: the small stack is not tried"
fi
exit $status
