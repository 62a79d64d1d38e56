#!/usr/bin/env bash
# Runs talvoro with standard output on a full device (/dev/full) and with
# standard output closed, for runs that succeed, runs that do not and the
# paths that end before any mode runs: the lost output must be reported on
# standard error and the exit code must be 1. Skipped without /dev/full.
set -u
prover=$1
cases_dir=$(cd "$(dirname "$0")/cases" && pwd)
[[ -w /dev/full ]] || { echo "skipped: /dev/full is absent"; exit 77; }

agatha=$cases_dir/../../../examples/agatha.p
# One run a line: its arguments.
runs=(
  "--input_file $agatha"
  "--input_file $cases_dir/satisfiable/tweety.p"
  "--mode casc --input_file $cases_dir/casc_fof_theorem/socrates.p"
  "--mode clausify --input_file $agatha"
  "--mode profile --input_file $agatha"
  "--mode spider --input_file $agatha"
  # ended by the clock at the time limit
  "-t 0.3 --input_file $cases_dir/../../tools/casc/endless.p"
  # ended while the command line is read
  "--version"
  "--no_such_option on"
)
status=0
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# check CODE WHAT: the run ended with 1 and told the lost output.
check() {
  if [[ $1 != 1 ]]; then
    echo "$2: exit code $1, expected 1"
    status=1
  fi
  if ! grep -q "^Error writing to standard output" "$errors"; then
    echo "$2: no report on standard error:"
    cat "$errors"
    status=1
  fi
}
for run in "${runs[@]}"; do
  read -r -a args <<< "$run"
  for output in full closed; do
    if [[ $output == full ]]; then
      "$prover" "${args[@]}" > /dev/full 2> "$errors"
    else
      "$prover" "${args[@]}" >&- 2> "$errors"
    fi
    check $? "$run (standard output $output)"
  done
done

# The clock's tick, not the main loop, ends this run at its time limit: the
# run is stopped once it searches (it has used 0.2 s of CPU time, far more
# than its start takes: the clock runs by then), kept stopped past its limit
# and continued, and the tick's signal, due meanwhile, comes before the main
# loop runs again. The report that the tick writes is lost as the main
# loop's would be, and told the same way.
limit=3
for output in full closed; do
  start=$(date +%s%N)
  if [[ $output == full ]]; then
    "$prover" -t $limit --input_file "$cases_dir/../../tools/casc/endless.p" > /dev/full 2> "$errors" &
  else
    "$prover" -t $limit --input_file "$cases_dir/../../tools/casc/endless.p" >&- 2> "$errors" &
  fi
  pid=$!
  # Fields 14 and 15 of the process's stat: its user and system time, in
  # hundredths of a second.
  while read -r -a stat < "/proc/$pid/stat" 2>/dev/null && (( stat[13] + stat[14] < 20 )); do
    :
  done
  kill -STOP $pid 2>/dev/null
  while (( $(date +%s%N) - start < (limit * 10 + 5) * 100000000 )); do
    sleep 0.1
  done
  kill -CONT $pid 2>/dev/null
  wait $pid
  check $? "time limit reached in the tick (standard output $output)"
done
exit $status
