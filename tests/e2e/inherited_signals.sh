#!/usr/bin/env bash
# Runs of the modes that fork, started by a caller that left signal settings
# behind which exec keeps:
# 1. SIGCHLD ignored (as a daemon may leave it): casc, casc_ltb and
#    casc_simple_ltb prove a tautology, each child's end is seen, and the
#    run ends with exit code 0 and no error;
# 2. SIGALRM and SIGHUP blocked: the clock still ends a casc_ltb batch at
#    its overall limit, and the solver and its children still end with the
#    batch (needs perl to block the signals).
# Every run has its own session, so its processes are those of its group.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
endless=$(cd "$(dirname "$0")/../tools/casc" && pwd)/endless.p
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
source "$(dirname "$0")/batch_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

echo 'fof(c, conjecture, p | ~p).' > "$work/taut.p"
cp "$endless" "$work/endless.p"
write_batch_file "$work/taut.txt" 10 10 taut.p taut.out
write_batch_file "$work/endless.txt" 8 1 endless.p endless.out

# run LABEL EXPECTED_EXIT WRAPPER... -- ARGS...: runs the prover in its own
# session through the wrapper command, waits for it, then gives what is
# left of its group 10 s to end.
run() {
  local label=$1 expected=$2
  shift 2
  local wrapper=()
  while [[ $1 != -- ]]; do
    wrapper+=("$1")
    shift
  done
  shift
  (cd "$work" && exec setsid "${wrapper[@]}" "$prover" "$@") > "$work/out" 2>&1 &
  local pid=$!
  wait "$pid"
  local code=$?
  await_group_end "$pid"
  local left
  left=$(group_processes "$pid")
  if [[ -n $left ]]; then
    fail "$label: processes left:"$'\n'"$left"
    kill -9 -- "-$pid" 2> /dev/null
  fi
  [[ $code == "$expected" ]] || fail "$label: exit code $code, expected $expected"
}

ignore_chld=(bash -c 'trap "" CHLD; exec "$@"' ignore_chld)

run "casc, SIGCHLD ignored" 0 "${ignore_chld[@]}" -- --mode casc --input_file taut.p
grep -q '^% Success in time ' "$work/out" || fail "casc, SIGCHLD ignored: no success line"
grep -q 'System fail' "$work/out" && fail "casc, SIGCHLD ignored: a wait failed"

for mode in casc_ltb casc_simple_ltb; do
  run "$mode, SIGCHLD ignored" 0 "${ignore_chld[@]}" -- --mode "$mode" --input_file taut.txt
  grep -qx 'Solved 1 out of 1' "$work/out" || fail "$mode, SIGCHLD ignored: not solved"
  grep -q '^terminated slice pid [0-9]* (success)$' "$work/out" || fail "$mode, SIGCHLD ignored: no slice end seen"
done

if command -v perl > /dev/null; then
  block=(perl -MPOSIX -e 'sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGALRM, SIGHUP)) or die; exec @ARGV or die')
  run "casc_ltb, SIGALRM and SIGHUP blocked" 1 "${block[@]}" -- --mode casc_ltb --input_file endless.txt
  grep -qx 'Time limit reached!' "$work/out" || fail "casc_ltb, SIGALRM and SIGHUP blocked: not ended by its limit"
  grep -q '^Solved ' "$work/out" && fail "casc_ltb, SIGALRM and SIGHUP blocked: the batch outlived its limit"
else
  echo "perl is absent: the blocked signals are not tried"
fi
exit $status
