# Helpers that the end-to-end scripts of the batch and competition modes
# source.

# write_batch_file FILE PROBLEM_LIMIT OVERALL_LIMIT PROBLEM OUTPUT: a batch
# configuration file with one problem and no include files.
write_batch_file() {
  cat > "$1" <<BATCH
% SZS start BatchConfiguration
division.category LTB.TEST
limit.time.problem.wc $2
limit.time.overall.wc $3
% SZS end BatchConfiguration
% SZS start BatchIncludes
% SZS end BatchIncludes
% SZS start BatchProblems
$4 $5
% SZS end BatchProblems
BATCH
}

# group_processes PGID: the lines of the processes of that process group
# that have not ended (zombies left out), empty when none is left.
group_processes() { ps -eo pgid=,stat=,pid=,args= | awk -v g="$1" '$1 == g && $2 !~ /^Z/'; }

# await_group_end PGID [TENTHS]: gives what is left of the group that many
# tenths of a second (100 when not given) to end.
await_group_end() {
  for _ in $(seq 1 "${2:-100}"); do
    [[ -z $(group_processes "$1") ]] && return 0
    sleep 0.1
  done
  return 1
}

# write_chain_problem FILE [LINKS] [LENGTH]: a chain of LINKS (3,000 when
# not given) implications from p0 to the conjecture pLINKS, quickly
# refuted; with 3,000 links its proof is about half a megabyte (more than
# a pipe and a fifo hold together). With LENGTH, each atom's name has that
# many more characters (1,000 links of 10,000 make a proof of some 80 MB).
write_chain_problem() {
  local links=${2:-3000} pad=
  [[ -n ${3:-} ]] && pad=_$(head -c "$3" /dev/zero | tr '\0' x)
  awk -v links="$links" -v pad="$pad" 'BEGIN {
    for (i = 0; i < links; i++) printf "fof(l%d, axiom, p%d%s => p%d%s).\n", i, i, pad, i + 1, pad
    printf "fof(start, axiom, p0%s).\nfof(goal, conjecture, p%d%s).\n", pad, links, pad }' > "$1"
}

# await_process_end PID [TENTHS]: gives the process that many tenths of a
# second (300 when not given) to end; 1 when it still runs then.
await_process_end() {
  for _ in $(seq 1 "${2:-300}"); do
    kill -0 "$1" 2> /dev/null || return 0
    sleep 0.1
  done
  return 1
}

# fail MESSAGE: reports a failed check with the output of the last run (the
# file $work/out of the sourcing script) and sets its status to 1.
fail() {
  echo "FAIL: $*"
  echo "--- output:"
  cat "$work/out"
  echo "---"
  status=1
}

# ipc_sets: the System V semaphore sets of this program (key 0x7a1c....)
# in the current IPC namespace.
ipc_sets() { ipcs -s | awk 'tolower($1) ~ /^0x7a1c/' | wc -l; }

# write_batch_problems FILE PROBLEM_LIMIT OVERALL_LIMIT PROBLEM OUTPUT
# [PROBLEM OUTPUT ...]: a batch configuration file with these problems and
# no include files.
write_batch_problems() {
  local file=$1 problem_limit=$2 overall_limit=$3
  shift 3
  {
    printf '%s\n' "% SZS start BatchConfiguration" "division.category LTB.TEST" \
      "limit.time.problem.wc $problem_limit" "limit.time.overall.wc $overall_limit" \
      "% SZS end BatchConfiguration" "% SZS start BatchIncludes" "% SZS end BatchIncludes" \
      "% SZS start BatchProblems"
    while (($# >= 2)); do
      echo "$1 $2"
      shift 2
    done
    echo "% SZS end BatchProblems"
  } > "$file"
}

# await_blocked_writer OUT: the pid of the first writer named in the batch
# output OUT once it blocks writing to its output file (10 s at most);
# empty when it does not. It looks with shell builtins only, so that a
# loaded machine does not make it miss the moment (a writer that stays
# blocked is cut by its solver a few seconds later).
await_blocked_writer() {
  local writer= line wchan
  for _ in $(seq 1 200); do
    if [[ -z $writer ]]; then
      while IFS= read -r line; do
        if [[ $line == "writer pid "* ]]; then
          writer=${line#writer pid }
          break
        fi
      done < "$1"
    fi
    wchan=
    [[ -n $writer ]] && read -r wchan < "/proc/$writer/wchan" 2> /dev/null
    if [[ $wchan == *pipe_write ]]; then
      echo "$writer"
      return
    fi
    sleep 0.05
  done
}

# start_slow_reader RATE COPY FIFO: copies FIFO into COPY at RATE bytes a
# second in the background (its pid in copier), and returns once the
# reader has opened the fifo, or after 10 s.
start_slow_reader() {
  python3 "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/slow_reader.py" 0 "$1" "$2" "$3" &
  copier=$!
  for _ in $(seq 1 200); do
    [[ -e $2.ready ]] && break
    sleep 0.05
  done
}

# require_sessions_and_ipc_namespaces: ends the script as skipped (77) where
# setsid, ipcs or an IPC namespace of its own (unshare --ipc) cannot be had.
require_sessions_and_ipc_namespaces() {
  command -v setsid > /dev/null || { echo "skipped: no setsid"; exit 77; }
  command -v ipcs > /dev/null || { echo "skipped: no ipcs"; exit 77; }
  unshare --ipc true 2> /dev/null || { echo "skipped: unshare --ipc is not allowed here"; exit 77; }
}

# ended PID: whether the process is gone or a zombie; a shell builtin
# reads its state.
ended() {
  local stat
  { read -r stat < "/proc/$1/stat"; } 2> /dev/null || return 0
  stat=${stat##*) }
  [[ ${stat:0:1} == Z ]]
}

# children_of PID: the pids of the process's children, in the array
# children; read by a shell builtin, not by a scan of every process, so
# that a loaded machine does not make a look slow.
children_of() {
  children=()
  { read -r -a children < "/proc/$1/task/$1/children"; } 2> /dev/null
}

# await_child PID [NAME]: the first child of the process (with NAME: the
# first whose command is NAME), in the variable child, once it has one;
# looked for as long as the process runs (5 minutes at most), so that no
# count of looks runs out before a slow start. 1 when the process ended
# first.
await_child() {
  local candidate command
  child=
  for _ in $(seq 1 6000); do
    children_of "$1"
    for candidate in "${children[@]}"; do
      command=
      [[ -n ${2:-} ]] && { read -r command < "/proc/$candidate/comm"; } 2> /dev/null
      if [[ $command == "${2:-}" ]]; then
        child=$candidate
        return 0
      fi
    done
    ended "$1" && return 1
    sleep 0.05
  done
  return 1
}

# await_line FILE PATTERN PID: waits until a line of the file matches the
# extended regular expression, as long as the process runs (5 minutes at
# most); 1 when the process ended without such a line.
await_line() {
  for _ in $(seq 1 3000); do
    grep -qE -- "$2" "$1" && return 0
    ended "$3" && break
    sleep 0.1
  done
  grep -qE -- "$2" "$1"
}
