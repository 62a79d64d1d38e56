#!/usr/bin/env bash
# Competition and batch runs whose children are stopped, continued or
# killed at random instants while results are delivered, behind readers
# that are slow or stalled at random. Each run proves the 3,000-link chain
# problem (its proof about half a megabyte) into a fifo: in the competition
# mode its standard output (-t 3), in the batch modes its output file
# (problem limit 3 s, overall limit 20 s, agatha after it). A reader reads
# the fifo from a random delay on (0 to 4 s, or never) at a random rate (20
# to 500 kB/s, or at once). One random process of the run other than its
# first (a slice, a solver, a writer) gets SIGSTOP, SIGCONT or SIGKILL at a
# random instant (0 to 3 s), a stopped one a SIGCONT a random time later or
# never. In a fifth of the runs TMPDIR names no folder, in another fifth the
# prover runs under a file-size limit (ulimit -f 50) far below the proof,
# and in another fifth names hold NUL bytes and newlines: the chain's atoms
# are quoted names with NUL bytes before the letters of a slice's result
# marks and a newline ('p\0B\n0'), the competition mode's problem file
# name holds a newline, and the batch file names the chain problem's
# output file with a NUL byte and a mark's letter after the name; in half of those runs the
# problem proved is instead a non-theorem whose names hold the same bytes
# (in the batch modes in place of agatha), which must never be reported
# proved.
#
#   bench/delivery-signals.sh [-c RUNS] [-b RUNS] [PROVER]
#
# -c  competition runs (default 200); -b  batch runs (default 200, the two
#     batch modes by turns); PROVER the talvoro binary (default
#     build/talvoro of this tree).
#
# The script runs in an IPC namespace of its own (unshare --ipc), one run
# at a time, each in a session of its own. Per run it checks: at most one
# status line per problem in what was read, every proof read whole or its
# cut told (on standard error, with a nonzero exit code), the wall time
# against the limit + 3 s (the competition limit, the batch's overall
# limit), and, 10 s after the run's end at the most, no process, zombie or
# semaphore set of the run left, and no non-theorem reported proved.
# Prints a line per run that breaks a check
# and a summary with the wall times; exits 1 when any check failed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z ${DELIVERY_SIGNALS_NAMESPACE:-} ]]; then
  command -v unshare > /dev/null || { echo "needs unshare"; exit 2; }
  DELIVERY_SIGNALS_NAMESPACE=1 exec unshare -r --ipc bash "$0" "$@"
fi
competition_runs=200
batch_runs=200
while getopts "c:b:" option; do
  case $option in
    c) competition_runs=$OPTARG ;;
    b) batch_runs=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
prover=$(cd "$(dirname "${1:-$here/../build/talvoro}")" && pwd)/$(basename "${1:-$here/../build/talvoro}")
source "$here/../tests/e2e/batch_helpers.sh"
reader=$here/../tests/e2e/slow_reader.py

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_chain_problem "$work/chain.p"
cp "$here/../examples/agatha.p" "$work/agatha.p"
# The chain with its atoms as quoted names holding NUL, a mark's letter
# and a newline, in a file whose name holds a newline; the non-theorem.
sed "s/p\([0-9]*\)/'p\\x00B\\n\1'/g" "$work/chain.p" > "$work/named.p"
cp "$work/named.p" "$work/chain"$'\n'"named.p"
printf "fof(a,axiom,![X]:('p\0B'(X) => 'p\0B'('f\0W'(X)))).\nfof(b,axiom,'p\0B'(c)).\n\
fof(g,conjecture,'p\0B'(g(c))).\n" > "$work/forged.p"
forged=0
failures=0
over=0
walls=()

# descendants PID: the processes below PID.
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    descendants "$child"
  done
}

bad() {
  echo "run $run ($what): $*"
  failures=$((failures + 1))
}

run_once() {
  local kind=$1 limit
  rm -f "$work/fifo" "$work/copy" "$work/copy.ready" "$work/agatha.out"
  mkfifo "$work/fifo"
  local delay rate
  delay=$((RANDOM % 5))
  ((RANDOM % 4 == 0)) && delay=1000
  rate=$(((RANDOM % 25 + 1) * 20000))
  ((RANDOM % 4 == 0)) && rate=0
  python3 "$reader" "$delay" "$rate" "$work/copy" "$work/fifo" &
  copier=$!
  for _ in $(seq 1 200); do
    [[ -e $work/copy.ready ]] && break
    sleep 0.05
  done
  local setting=: space= chain=$work/chain.p second=$work/agatha.p nontheorem=no
  case $((RANDOM % 5)) in
    0) setting="export TMPDIR=$work/missing" space=", TMPDIR missing" ;;
    1) setting="ulimit -f 50" space=", ulimit -f 50" ;;
    2)
      chain=$work/named.p space=", names with NUL and newline"
      [[ $kind == casc ]] && chain=$work/chain$'\n'named.p
      if ((RANDOM % 2 == 0)); then
        nontheorem=yes space="$space, a non-theorem"
        [[ $kind == casc ]] && chain=$work/forged.p || second=$work/forged.p
      fi
      ;;
  esac
  local start=$SECONDS
  if [[ $kind == casc ]]; then
    limit=3
    (eval "$setting"; exec setsid "$prover" --mode casc -t 3 --input_file "$chain") > "$work/fifo" 2> "$work/err" &
  else
    limit=20
    write_batch_problems "$work/batch.txt" 3 20 "$chain" "$work/fifo" "$second" "$work/agatha.out"
    # The output file named with a NUL byte and a mark's letter after its
    # name (the file opened is the fifo, the name told is the whole).
    [[ $chain == "$work/named.p" ]] && sed -i "s|^\($work/named.p $work/fifo\)\$|\1\\x00W|" "$work/batch.txt"
    (eval "$setting"; exec setsid "$prover" --mode "$kind" --input_file "$work/batch.txt") > "$work/out" 2> "$work/err" &
  fi
  local pid=$!
  local instant=$((RANDOM % 30)) action target
  sleep "$((instant / 10)).$((instant % 10))"
  target=$(descendants "$pid" | shuf -n 1)
  action=$(shuf -n 1 -e STOP CONT KILL)
  what="$kind, SIG$action to ${target:-nothing} at $((instant / 10)).$((instant % 10)) s, reader from $delay s at $rate B/s$space"
  if [[ -n $target ]]; then
    kill -s "$action" "$target" 2> /dev/null
    if [[ $action == STOP ]] && ((RANDOM % 2 == 0)); then
      sleep "0.$((RANDOM % 10))"
      kill -CONT "$target" 2> /dev/null
    fi
  fi
  await_process_end "$pid" $((10 * limit + 300))
  local wall=$((SECONDS - start))
  kill -9 "$pid" 2> /dev/null
  wait "$pid"
  local code=$?
  walls+=("$wall")
  ((wall > limit + 3)) && over=$((over + 1)) && echo "run $run ($what): $wall s against the limit of $limit s"
  await_group_end "$pid" 100 || bad "processes left: $(group_processes "$pid" | tr '\n' ';')"
  kill -9 -- "-$pid" 2> /dev/null
  await_process_end "$copier" 50 || kill "$copier" 2> /dev/null
  wait "$copier" 2> /dev/null
  local sets
  sets=$(ipcs -s | awk 'tolower($1) ~ /^0x7a1c/' | wc -l)
  if ((sets > 0)); then
    bad "$sets semaphore sets left"
    ipcs -s | awk 'tolower($1) ~ /^0x7a1c/ {print $2}' | xargs -r -n 1 ipcrm -s
  fi
  if [[ $nontheorem == yes ]]; then
    forged=$((forged + 1))
    if cat "$work/copy" "$work/out" "$work/agatha.out" 2> /dev/null | tr -d '\0' |
      grep -a -q -e "^% SZS status Theorem for $work/forged.p" -e "^% SZS status Theorem for forged" \
        -e "^% Success in time"; then
      bad "a non-theorem reported proved"
    fi
  fi
  [[ -e $work/copy ]] || return 0
  local statuses starts ends
  statuses=$(grep -c "^% SZS status" "$work/copy")
  starts=$(grep -c "^% SZS output start" "$work/copy")
  ends=$(grep -c "^% SZS output end" "$work/copy")
  ((statuses <= 1 && starts <= 1)) || bad "$statuses status lines, $starts proofs begun"
  # A reader that stopped early (killed once the run ended) read a part.
  if ((starts != ends)) && [[ $delay != 1000 ]]; then
    grep -q "was cut\|^Cannot write output file" "$work/err" || bad "a cut proof not told (exit $code)"
    [[ $code != 0 ]] || bad "a cut proof with exit code 0"
  fi
}

run=0
for ((i = 0; i < competition_runs; i++)); do
  run=$((run + 1))
  run_once casc
done
for ((i = 0; i < batch_runs; i++)); do
  run=$((run + 1))
  run_once "$([[ $((i % 2)) == 0 ]] && echo casc_ltb || echo casc_simple_ltb)"
done
sorted=$(printf '%s\n' "${walls[@]}" | sort -n)
echo "runs: $run ($competition_runs competition, $batch_runs batch, $forged of a non-theorem); checks failed: $failures;" \
  "runs past their limit + 3 s: $over; wall times (s): min $(head -1 <<< "$sorted"), median" \
  "$(sed -n "$(((run + 1) / 2))p" <<< "$sorted"), max $(tail -1 <<< "$sorted")"
((failures == 0))
