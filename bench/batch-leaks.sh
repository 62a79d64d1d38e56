#!/usr/bin/env bash
# Counts what batch runs leave behind: System V semaphore sets and
# processes. Every run has four problems that outlast their limits (problem
# and overall limit 3 s by default) and ends either by its overall limit,
# by a signal sent to the batch process alone: SIGINT, two SIGTERMs (0.2 s
# apart) or SIGHUP, or by SIGUSR1 or SIGPIPE sent to its whole process
# group, at a random moment from 0.5 s after its start to 0.5 s before its
# overall limit (once its signal handlers are in place).
#
#   bench/batch-leaks.sh [-n RUNS] [-s RUNS] [-g RUNS] [-j JOBS] [-m MODE]
#                        [-p SECONDS] [-o SECONDS] [-q PROBLEMS] [-k FOLDER]
#                        [PROVER]
#
# -n  runs ended by the overall limit (default 100)
# -s  runs ended by each of the three signal endings of the batch process
#     (default 30)
# -g  runs ended by each of the two signals to the group (default 30)
# -j  runs at once (default 4)
# -m  casc_ltb (the default) or casc_simple_ltb
# -p, -o  the problem and the overall limit in whole seconds (default 3;
#     the overall limit at least 2)
# -q  the problems of every run, a colon-separated list of problem files
#     (default: two copies each of a comb and an endless problem of the
#     tests)
# -k  keeps there a copy of the folder of every run that left something
#     (its batch file, standard output, output files, processes and sets)
# PROVER  the talvoro binary (default build-asan/talvoro of this tree)
#
# Each run has an IPC namespace of its own (so only its own sets are
# counted, whatever else runs on the machine; this needs unshare --ipc) and
# a session of its own. Once the batch process has ended, its children are
# given 10 s to end; then the processes left anywhere on the machine (those
# of the run's group, and any other whose command line names the run's
# batch file; zombies, which have ended, aside) and the sets of this
# program (key 0x7a1c....) owned by this user are counted, and whether the
# output file of the problem that the ending cut (the last one started)
# ends marked (its last section begun is an "Aborted by signal" report),
# closed (the solver's own closing status line) or neither (unmarked).
# Prints one line per run with something left, then a table per ending:
# runs, runs in which a signal found the batch process ended already
# (missed), sets and processes left, runs that left anything, cut outputs
# marked and unmarked, and the batch process's exit codes (code:runs);
# exits 1 when anything was left.
set -u
limit_runs=100
signal_runs=30
group_runs=30
jobs=4
mode=casc_ltb
problem_limit=3
overall_limit=3
keep=
problem_list=
while getopts "n:s:g:j:m:p:o:q:k:" option; do
  case $option in
    n) limit_runs=$OPTARG ;;
    s) signal_runs=$OPTARG ;;
    g) group_runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    m) mode=$OPTARG ;;
    p) problem_limit=$OPTARG ;;
    o) overall_limit=$OPTARG ;;
    q) problem_list=$OPTARG ;;
    k) keep=$(mkdir -p "$OPTARG" && cd "$OPTARG" && pwd) ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
here=$(cd "$(dirname "$0")/.." && pwd)
prover=$(realpath "${1:-$here/build-asan/talvoro}")
[[ -x $prover ]] || { echo "no prover at $prover"; exit 2; }
unshare --ipc true 2> /dev/null || { echo "unshare --ipc is not allowed here"; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
comb=$here/tests/e2e/cases/batch_overall_limit/comb.p
endless=$here/tests/tools/casc/endless.p
problem_list=${problem_list:-$comb:$endless:$comb:$endless}
IFS=: read -r -a problem_files <<< "$problem_list"
{
  cat <<BATCH
% SZS start BatchConfiguration
division.category LTB.TEST
limit.time.problem.wc $problem_limit
limit.time.overall.wc $overall_limit
% SZS end BatchConfiguration
% SZS start BatchIncludes
% SZS end BatchIncludes
% SZS start BatchProblems
BATCH
  number=0
  for file in "${problem_files[@]}"; do
    number=$((number + 1))
    [[ -r $file ]] || { echo "no problem file $file" >&2; exit 2; }
    cp "$file" "$work/p$number.p"
    echo "$work/p$number.p OUT/p$number.out"
  done
  echo "% SZS end BatchProblems"
} > "$work/batch.txt" || exit 2

# One run, inside its own IPC namespace: ending, index.
one_run() {
  local ending=$1 index=$2
  local dir=$work/run-$ending-$index
  mkdir -p "$dir"
  sed "s|OUT/|$dir/|" "$work/batch.txt" > "$dir/batch.txt"
  unshare --ipc bash -c '
    prover=$1 dir=$2 ending=$3 index=$4 mode=$5
    setsid "$prover" --mode "$mode" --input_file "$dir/batch.txt" > "$dir/stdout" 2>&1 &
    pid=$!
    # Whether every signal found the batch process still running.
    hit=yes
    if [[ $ending != limit ]]; then
      sleep "$((5 + RANDOM % (10 * overall_limit - 10)))e-1"
      case $ending in
        SIGINT) kill -INT "$pid" 2> /dev/null || hit=no ;;
        SIGHUP) kill -HUP "$pid" 2> /dev/null || hit=no ;;
        groupSIGUSR1) kill -USR1 -- "-$pid" 2> /dev/null || hit=no ;;
        groupSIGPIPE) kill -PIPE -- "-$pid" 2> /dev/null || hit=no ;;
        SIGTERMx2)
          kill -TERM "$pid" 2> /dev/null || hit=no
          sleep 0.2
          kill -TERM "$pid" 2> /dev/null || hit=no ;;
      esac
    fi
    wait "$pid" 2> /dev/null
    code=$?
    # The whole list of the machine: a process of the run that left its
    # group still names the batch file of the run.
    mine() {
      ps -eo pgid=,pid=,stat=,args= |
        awk -v g="$pid" -v p="$prover" -v b="$dir/batch.txt" "\$3 !~ /^Z/ && (\$1 == g || (\$4 == p && index(\$0, b)))"
    }
    left() { mine | wc -l; }
    for _ in $(seq 1 100); do
      [[ $(left) == 0 ]] && break
      sleep 0.1
    done
    processes=$(left)
    [[ $processes != 0 ]] && mine > "$dir/processes"
    kill -9 -- "-$pid" 2> /dev/null
    mine | awk "{ print \$2 }" | xargs -r kill -9 2> /dev/null
    sets=$(ipcs -s | awk -v u="$(id -un)" "tolower(\$1) ~ /^0x7a1c/ && \$3 == u" | wc -l)
    [[ $sets != 0 ]] && ipcs -s > "$dir/sets"
    # The problem the ending cut: the last one started.
    cut=$(sed -n "s/^% SZS status Started for .*\/\(p[0-9]\)\.p$/\1/p" "$dir/stdout" | tail -n 1)
    # How its output file ends: with an abort report (marked), with the
    # closing status line of the solver (closed), or cut without either.
    marked=unmarked
    if [[ -n $cut && -f $dir/$cut.out ]]; then
      last=$(grep -E "^(Aborted by signal |Time limit reached!|% |[^ ]+ on $cut\$)" "$dir/$cut.out" | tail -n 1)
      case $last in
        "Aborted by signal "*) marked=marked ;;
        "% SZS status "*) marked=closed ;;
      esac
    fi
    [[ -n $keep && $sets$processes != 00 ]] && cp -R "$dir" "$keep/"
    echo "$ending $index sets $sets processes $processes code $code hit $hit marked $marked"
  ' run "$prover" "$dir" "$ending" "$index" "$mode" 2> /dev/null
}
export -f one_run
export work prover mode overall_limit keep

{
  for i in $(seq 1 "$limit_runs"); do echo "limit $i"; done
  for ending in SIGINT SIGTERMx2 SIGHUP; do
    for i in $(seq 1 "$signal_runs"); do echo "$ending $i"; done
  done
  for ending in groupSIGUSR1 groupSIGPIPE; do
    for i in $(seq 1 "$group_runs"); do echo "$ending $i"; done
  done
} | xargs -P "$jobs" -L 1 bash -c 'one_run "$0" "$1"' > "$work/results"

awk '
  $4 != 0 || $6 != 0 { print "left: " $0 }
  {
    runs[$1]++; sets[$1] += $4; procs[$1] += $6; if ($4 + $6 > 0) bad[$1]++
    if ($10 == "no") missed[$1]++
    if ($12 == "marked") marked[$1]++
    if ($12 == "unmarked") unmarked[$1]++
    codes[$1] = codes[$1] " " $8
  }
  END {
    printf "%-12s %5s %6s %10s %15s %13s %7s %9s  %s\n", "ending", "runs", "missed", "sets left",
           "processes left", "runs leaking", "marked", "unmarked", "exit codes"
    total = 0
    for (e in runs) {
      n = split(codes[e], list, " ")
      delete count
      for (i = 1; i <= n; i++) count[list[i]]++
      summary = ""
      for (c in count) summary = summary " " c ":" count[c]
      printf "%-12s %5d %6d %10d %15d %13d %7d %9d %s\n", e, runs[e], missed[e] + 0, sets[e], procs[e], bad[e] + 0,
             marked[e] + 0, unmarked[e] + 0, summary
      total += sets[e] + procs[e]
    }
    exit total > 0
  }' "$work/results"
