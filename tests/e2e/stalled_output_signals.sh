#!/usr/bin/env bash
# Runs whose standard output is a fifo that a reader holds open and never
# reads. An ending signal still ends such a run within a few seconds in
# every mode (the report it can no longer write is dropped), and a time
# limit (in the batch modes the overall limit) still ends it on time; once
# the run's own process has ended no process of it is left (the batch
# modes' children, which end on their parent's end, get a few seconds).
# The second argument names the modes to run: plain, casc or batch. Each
# run has a session of its own, so its processes are those of its group;
# each case prints its wall time against its limit.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
modes=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/batch_helpers.sh"
command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
[[ -n ${EPOCHREALTIME:-} ]] || { echo "skipped: bash without EPOCHREALTIME"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../tools/casc/endless.p" "$work/endless.p"
# Its proof, about half a megabyte, is more than a fifo holds.
write_chain_problem "$work/chain.p"
write_batch_file "$work/batch.txt" 60 3 endless.p endless.out
# The signal cases need the run alive until their signal, however long a
# loaded machine takes to see it blocked: an overall limit far off.
write_batch_file "$work/hup.txt" 60 60 endless.p endless.out
status=0

now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }

# await_blocked_write PGID: waits (10 s at most) until a process of the
# group blocks writing to a pipe, or waits for room in it (the competition
# parent and the batch solver deliver what a slice printed so); 1 when none
# does.
await_blocked_write() {
  local p
  for _ in $(seq 1 200); do
    for p in $(ps -eo pgid=,pid= | awk -v g="$1" '$1 == g {print $2}'); do
      [[ $(cat "/proc/$p/wchan" 2> /dev/null) == *pipe_write || $(cat "/proc/$p/wchan" 2> /dev/null) == *poll* ]] &&
        return 0
    done
    sleep 0.05
  done
  return 1
}

# run_case LABEL FILL CODE LIMIT SIGNALS ARGS: runs the prover with ARGS in
# the folder $work, its standard output a fifo held open and never read,
# filled before the start when FILL is "full" or "full-quiet". Once a
# process of the run blocks writing to it (for "full-quiet", a run that
# writes nothing before its end, after a second), the signals of SIGNALS
# (comma-separated, "-" for none) are sent 0.3 s apart, each to the run's
# first process, or to its whole group with a "group:" prefix. The run
# must end with exit code CODE within 10 s of the last signal (of its start
# when none is sent, plus the time limit LIMIT in seconds).
run_case() {
  local label=$1 fill=$2 expected=$3 limit=$4 signals=$5 args=$6
  local fifo=$work/out.fifo words signal
  read -r -a words <<< "$args"
  rm -f "$fifo"
  mkfifo "$fifo"
  exec 3<> "$fifo"
  if [[ $fill == full* ]]; then
    # Written without blocking: fills the fifo whatever its capacity.
    dd if=/dev/zero of="$fifo" bs=4096 count=100000 oflag=nonblock 2> /dev/null
  fi
  local start
  start=$(now_ms)
  (cd "$work" && exec setsid "$prover" "${words[@]}") > "$fifo" 2> "$work/err" &
  local pid=$!
  if [[ $signals != - ]]; then
    if [[ $fill == full-quiet ]]; then
      sleep 1
    elif ! await_blocked_write "$pid"; then
      echo "$label: no process of the run blocked on its output"
      status=1
    fi
    IFS=',' read -r -a signals <<< "$signals"
    for signal in "${signals[@]}"; do
      if [[ $signal == group:* ]]; then
        kill -s "${signal#group:}" -- "-$pid"
      else
        kill -s "$signal" "$pid"
      fi
      start=$(now_ms)
      sleep 0.3
    done
  fi
  local ended=yes
  await_process_end "$pid" $((10 * limit + 100)) || ended=no
  local wall=$(($(now_ms) - start))
  kill -9 "$pid" 2> /dev/null
  wait "$pid"
  local code=$?
  if [[ $ended == no ]]; then
    echo "FAIL $label: still running $((limit + 10)) s after the $([[ $signals == - ]] && echo start || echo signal)"
    status=1
  elif [[ $code != "$expected" ]]; then
    echo "FAIL $label: exit code $code, expected $expected"
    status=1
  fi
  echo "$label: ended $wall ms after the $([[ $signals == - ]] && echo start || echo last signal) (limit $limit s)"
  local left
  left=$(group_processes "$pid")
  if [[ -n $left && $modes == batch ]]; then
    local run_end
    run_end=$(now_ms)
    if await_group_end "$pid"; then
      echo "$label: its children ended $(($(now_ms) - run_end)) ms after it"
      left=
    fi
  fi
  if [[ -n $left ]]; then
    echo "FAIL $label: processes of the run left after its end:"
    echo "$left"
    status=1
  fi
  kill -9 -- "-$pid" 2> /dev/null
  exec 3>&-
  if [[ $status != 0 ]]; then
    cat "$work/err"
  fi
}

# One case a line: label|fill|exit code|limit|signals|arguments.
case $modes in
  plain) cases=(
      "SIGHUP while the proof is written|empty|2|0|HUP|-t 30 --input_file chain.p"
      "two SIGTERMs while the proof is written|empty|2|0|TERM,TERM|-t 30 --input_file chain.p"
      "SIGINT while the proof is written|empty|3|0|INT|-t 30 --input_file chain.p"
      "time limit, output full|full|1|1|-|-t 1 --input_file endless.p"
      "spider mode, SIGHUP, output full|full-quiet|2|0|HUP|--mode spider -t 30 --input_file endless.p"
    ) ;;
  casc) cases=(
      "SIGHUP to the parent while its slice writes the proof|empty|2|0|HUP|--mode casc -t 30 --input_file chain.p"
      "SIGINT to the run while its slice writes the proof|empty|3|0|group:INT|--mode casc -t 30 --input_file chain.p"
    ) ;;
  batch) cases=(
      "casc_ltb, overall limit, output full|full|1|3|-|--mode casc_ltb --input_file batch.txt"
      "casc_ltb, SIGHUP, output full|full|2|0|HUP|--mode casc_ltb --input_file hup.txt"
      "casc_simple_ltb, overall limit, output full|full|1|3|-|--mode casc_simple_ltb --input_file batch.txt"
      "casc_simple_ltb, SIGHUP, output full|full|2|0|HUP|--mode casc_simple_ltb --input_file hup.txt"
    ) ;;
  *) echo "usage: $0 PROVER plain|casc|batch"; exit 2 ;;
esac
for entry in "${cases[@]}"; do
  IFS='|' read -r label fill code limit signals args <<< "$entry"
  run_case "$label" "$fill" "$code" "$limit" "$signals" "$args"
done
exit $status
