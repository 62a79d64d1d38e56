#!/usr/bin/env bash
# The first SIGTERM's report ("Aborted by signal SIGTERM on ...") does not end
# the run, and never lands inside a line or inside a result: it waits until
# the result that is on its way has gone out whole. One case per process
# that takes the signal while a chain problem's proof of very long lines
# goes out behind a reader that pauses once the proof has begun:
#   parent  the competition parent, while its watcher passes the slice's proof
#           on in pieces;
#   slice   the competition slice, while it writes its proof into its channel
#           (a proof past the watcher's bound, so that the slice waits);
#   batch   a batch solver of casc_ltb and of casc_simple_ltb, while its
#           watcher passes the proof into the output file (a fifo);
#   parent_group, batch_group   the whole process group of such a run, as a
#           harness sends it: each process that still lives reports.
# Each report must stand alone on its line, after the end of the proof
# (once when one process was signalled), and the proof must be whole. Every
# run has a session of its own.
set -u
export LC_ALL=C
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
case=$2
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
command -v python3 > /dev/null || { echo "skipped: no python3"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/batch_helpers.sh"

work=$(mktemp -d)
reader=
pid=
trap '[[ -n $reader ]] && kill "$reader" 2> /dev/null; [[ -n $pid ]] && kill -9 -- "-$pid" 2> /dev/null; rm -rf "$work"' EXIT
status=0

# await_file FILE [PID]: waits until FILE exists (5 minutes at most, so
# that a slow start on a busy machine is waited for), or, with PID, until
# that process has ended.
await_file() {
  for _ in $(seq 1 6000); do
    [[ -e $1 ]] && return 0
    [[ -n ${2:-} ]] && ended "$2" && break
    sleep 0.05
  done
  [[ -e $1 ]]
}

# start_reader FIFO [MOST]: the pausing reader of FIFO into $work/out, in
# the background (its pid in reader), once it has opened the fifo; it
# pauses MOST seconds at the most, when given.
start_reader() {
  rm -f "$work/out" "$work/out.ready" "$work/out.paused" "$work/out.go"
  python3 "$here/pausing_reader.py" "$1" "$work/out" "% SZS output start" ${2:+"$2"} &
  reader=$!
  await_file "$work/out.ready"
}

# proof_lines FILE: the lines between the proof's start and end lines.
proof_lines() { awk '/^% SZS output end/ { inside = 0 } inside { print } /^% SZS output start/ { inside = 1 }' "$1"; }

# check_report NAME FILE PROBLEM MOST: the report stands in FILE once or up
# to MOST times, each alone on its line and after the proof's end, and the
# proof is there whole: as in
# $work/reference when that exists, else every line of it one whole step or
# definition.
check_report() {
  local name=$1 file=$2 problem=$3 most=$4
  local report="Aborted by signal SIGTERM on $problem"
  local mentions lines end at
  mentions=$(grep -c "Aborted by signal" "$file")
  lines=$(grep -cxF "$report" "$file")
  if [[ $mentions != "$lines" ]] || ((lines < 1 || lines > most)); then
    echo "FAIL $name: the report stands $lines times alone on a line and is mentioned $mentions times"
    grep -n "Aborted by signal" "$file" | cut -c 1-300
    status=1
    return
  fi
  at=$(grep -nxF "$report" "$file" | head -n 1 | cut -d: -f1)
  end=$(grep -n "^% SZS output end" "$file" | cut -d: -f1)
  if [[ -z $end ]] || ((at < end)); then
    echo "FAIL $name: the report (line $at) is not after the proof's end (line ${end:-none})"
    status=1
  fi
  if [[ -e $work/reference ]]; then
    if ! cmp -s <(proof_lines "$file") <(proof_lines "$work/reference"); then
      echo "FAIL $name: the proof is not the one of a run without the signal"
      status=1
    fi
  elif [[ -z $(proof_lines "$file" | head -c 1) ]] ||
    proof_lines "$file" | grep -qvE '^([0-9]+(_[0-9]+)?\. .*\]|BDD definition: \$bddnode[0-9]+ = .*\))$'; then
    echo "FAIL $name: the proof is missing or holds a line that is no whole step"
    status=1
  fi
}

# finish_run NAME EXPECTED: waits for the run (pid) and its reader to end;
# fails unless the run ended with EXPECTED, within 60 s, leaving nothing.
finish_run() {
  local name=$1 expected=$2 code
  if ! await_process_end "$pid" 600; then
    echo "FAIL $name: the run did not end"
    status=1
  fi
  kill -9 "$pid" 2> /dev/null
  wait "$pid"
  code=$?
  # A reader whose fifo never took data reads no more.
  touch "$work/out.go"
  for _ in $(seq 1 100); do
    kill -0 "$reader" 2> /dev/null || break
    sleep 0.1
  done
  kill "$reader" 2> /dev/null
  wait "$reader"
  reader=
  if [[ $code != "$expected" ]]; then
    echo "FAIL $name: exit code $code, expected $expected"
    status=1
  fi
  if ! await_group_end "$pid" 100; then
    echo "FAIL $name: processes left: $(group_processes "$pid")"
    kill -9 -- "-$pid" 2> /dev/null
    status=1
  fi
  pid=
}

competition() {
  local links=$1 length=$2 target=$3
  write_chain_problem "$work/chain.p" "$links" "$length"
  if [[ $target != slice ]]; then
    # The proof that a run without the signal prints.
    "$prover" --mode casc -t 300 --input_file "$work/chain.p" > "$work/reference" 2> /dev/null
  fi
  mkfifo "$work/fifo"
  start_reader "$work/fifo"
  setsid "$prover" --mode casc -t 300 --input_file "$work/chain.p" > "$work/fifo" 2> "$work/err" &
  pid=$!
  if ! await_file "$work/out.paused" "$pid"; then
    echo "FAIL $target: the proof never began"
    status=1
    touch "$work/out.go"
    finish_run "$target" 0
    return
  fi
  local signalled=$pid
  if [[ $target == slice ]]; then
    # The slice waits inside its proof once its watcher holds all it may;
    # looked for as long as the run lives (5 minutes at most).
    signalled=
    for _ in $(seq 1 6000); do
      ended "$pid" && break
      local child wchan=
      child=$(ps -o pid= --ppid "$pid" | head -n 1 | tr -d ' ')
      [[ -n $child ]] && read -r wchan < "/proc/$child/wchan" 2> /dev/null
      if [[ $wchan == *pipe_write ]]; then
        signalled=$child
        break
      fi
      sleep 0.05
    done
    if [[ -z $signalled ]]; then
      echo "FAIL slice: the slice never waited in its output"
      status=1
      touch "$work/out.go"
      finish_run "$target" 0
      return
    fi
  fi
  local most=1
  if [[ $target == group ]]; then
    signalled=-$pid
    most=2
  fi
  kill -TERM -- "$signalled"
  touch "$work/out.go"
  finish_run "$target" 0
  check_report "$target" "$work/out" "$work/chain.p" "$most"
  if ! grep -q "^% Success in time" "$work/out"; then
    echo "FAIL $target: the run did not end with its success line"
    status=1
  fi
}

batch() {
  local whom=$1
  write_chain_problem "$work/chain.p" 200 5000
  local mode
  for mode in casc_ltb casc_simple_ltb; do
    rm -f "$work/chain.out"
    mkfifo "$work/chain.out"
    write_batch_file "$work/batch.txt" 30 60 "$work/chain.p" "$work/chain.out"
    # A writer that copies nothing for 2 s is cut: the pause stays shorter.
    start_reader "$work/chain.out" 1
    setsid "$prover" --mode "$mode" --input_file "$work/batch.txt" > "$work/batch.out" 2> "$work/err" &
    pid=$!
    if ! await_file "$work/out.paused" "$pid"; then
      echo "FAIL $mode: the proof never began"; cat "$work/batch.out" "$work/err" | cut -c 1-200 | tail -5
      status=1
      touch "$work/out.go"
      finish_run "$mode" 0
      continue
    fi
    local signalled most=1
    signalled=$(sed -n 's/^solver pid //p' "$work/batch.out" | head -n 1)
    if [[ $whom == group ]]; then
      # The solver and its winning slice write into the file.
      signalled=-$pid
      most=2
    fi
    kill -TERM -- "$signalled"
    touch "$work/out.go"
    finish_run "$mode" 0
    check_report "$mode" "$work/out" "$work/chain.p" "$most"
    if ! grep -qxF "% SZS status Theorem for $work/chain.p" "$work/batch.out"; then
      echo "FAIL $mode: the batch did not tell the problem proved"
      status=1
    fi
    if [[ -s $work/err ]]; then
      echo "FAIL $mode: standard error: $(head -c 500 "$work/err")"
      status=1
    fi
  done
}

case $case in
parent) competition 200 5000 parent ;;
parent_group) competition 200 5000 group ;;
# Some 80 MB of proof: more than the watcher holds for its slice.
slice) competition 1000 10000 slice ;;
batch) batch solver ;;
batch_group) batch group ;;
*) echo "unknown case $case"; exit 2 ;;
esac
exit $status
