#!/usr/bin/env bash
# The pool takes its page runs from one reserved range sized by the memory
# limit and by what an address-space or data limit leaves. So:
# - the search is the same with and without such limits: a benchmark
#   problem gives the same statistics and proof unlimited, under `ulimit -v`
#   and under `ulimit -d`, and a clause trace is the same unlimited and
#   under the address-space limits harnesses use;
# - a run past its memory limit ends with "Memory limit exceeded!" in all
#   three;
# - the virtual size follows the memory limit: with -m 500, the default and
#   -m 20000, and under `ulimit -v 3000000`, it is at most the memory limit
#   plus 1 GiB (and at least half of what the run may use, so the range is
#   there under the address-space limit too).
# Skipped (77) without the benchmark folder.
#
#   page_region_limits.sh PROVER BENCH-DIR
set -u
prover=$1
problem=$2/problems/GRP074-1.p
trace_problem=$2/problems/GRP309-1.p
[[ -f $problem && -f $trace_problem ]] || { echo "skipped: no $problem or $trace_problem"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# run LABEL LIMIT-FLAG LIMIT-KB PROVER-OPTIONS...: the prover under the limit
# (none for "-"), its output without time and memory lines in $work/LABEL.
run() {
  local label=$1 limit=$2 kb=$3
  shift 3
  (
    [[ $limit == - ]] || ulimit "$limit" "$kb"
    exec "$prover" -t 300 "$@"
  ) 2>&1 | sed -E '/^(Memory used|Time elapsed):/d' > "$work/$label"
}

for limit in - -v -d; do
  run "proof$limit" "$limit" 64000000 -sa discount --input_file "$problem"
  run "memory$limit" "$limit" 64000000 -sa discount --input_file "$problem" -m 20
done
grep -q '^Refutation found' "$work/proof-" || { echo "no refutation without limits:"; cat "$work/proof-"; status=1; }
for limit in -v -d; do
  if ! cmp -s "$work/proof-" "$work/proof$limit"; then
    echo "ulimit $limit changes the search:"
    diff "$work/proof-" "$work/proof$limit" | head -20
    status=1
  fi
done
for limit in - -v -d; do
  grep -qx 'Memory limit exceeded!' "$work/memory$limit" || {
    echo "-m 20 under ulimit '$limit' did not end at the memory limit:"
    cat "$work/memory$limit"
    status=1
  }
done

# A trace whose clause sides an address tie-break orders.
run trace - 0 -sa otter --show_active on --input_file "$trace_problem"
grep -q '^Active: ' "$work/trace" || { echo "no trace:"; head "$work/trace"; status=1; }
for kb in 8000000 3000000; do
  run "trace$kb" -v "$kb" -sa otter --show_active on --input_file "$trace_problem"
  if ! cmp -s "$work/trace" "$work/trace$kb"; then
    echo "ulimit -v $kb changes the trace:"
    diff "$work/trace" "$work/trace$kb" | head -20
    status=1
  fi
done

# opened PID FILE: whether the process has FILE open.
opened() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    [[ $(readlink "$fd") == "$2" ]] && return 0
  done
  return 1
}

# peak LIMIT-KB PROVER-OPTIONS...: the prover's VmPeak in kB when it has
# opened its input, by which time its limits are set and its range sized;
# run under ulimit -v LIMIT-KB (none for "-"), its output in $work/peak.out.
peak() {
  local limit=$1 fifo=$work/input value=
  shift
  rm -f "$fifo"
  mkfifo "$fifo"
  # Read and write, so that neither side's open waits for the other.
  exec 3<> "$fifo"
  (
    [[ $limit == - ]] || ulimit -v "$limit"
    exec "$prover" -t 300 -sa discount --input_file "$fifo" "$@"
  ) > "$work/peak.out" 2>&1 3>&- &
  local pid=$!
  local tries
  for ((tries = 0; tries < 6000; tries++)); do
    if opened "$pid" "$fifo"; then
      value=$(awk '$1 == "VmPeak:" { print $2 }' /proc/"$pid"/status)
      break
    fi
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.05
  done
  cat "$problem" >&3
  exec 3>&-
  wait "$pid"
  echo "${value:-0}"
}

# LABEL ULIMIT-KB MEMORY-LIMIT-MB [PROVER-OPTIONS...]
while read -r label limit megabytes options; do
  # shellcheck disable=SC2086
  kb=$(peak "$limit" $options)
  most=$((megabytes * 1024 + 1024 * 1024))
  least=$((megabytes * 1024 / 2))
  if [[ $limit != - ]]; then
    least=$((limit < megabytes * 1024 ? limit / 2 : least))
  fi
  if ((kb > most || kb < least)); then
    echo "$label: VmPeak ${kb} kB, expected between $least and $most kB"
    status=1
  fi
  grep -q '^Refutation found' "$work/peak.out" || { echo "$label: no refutation:"; cat "$work/peak.out"; status=1; }
done << 'EOF'
m500 - 500 -m 500
default - 3000
m20000 - 20000 -m 20000
ulimit 3000000 3000
EOF
exit $status
