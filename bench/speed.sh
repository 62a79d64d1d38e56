#!/usr/bin/env bash
# Compares the speed of two talvoro binaries over the benchmark problems and
# checks that a search which does not depend on time is the same in both.
#
#   bench/speed.sh [-m MODE] [-t SECONDS] [-T SECONDS] [-l LIST] [-j JOBS]
#                  [-c CPUS] [-o OPTIONS] [-k DIR] [OLD NEW]
#
# OLD and NEW are the two binaries (else $TALVORO_OLD and $TALVORO_NEW).
# -m  what to compare (default fixed):
#     fixed  -sa discount and -sa otter, whose searches do not depend on
#            time. A problem counts for an algorithm when OLD solves it
#            within the -t limit there; NEW then runs it with the -T limit.
#            Per algorithm: the total time of each binary over these
#            problems, NEW/OLD, and the runs whose output (every
#            statistic and the proof; the memory and time lines aside)
#            differs. Any such run fails the script.
#     lrs    the default mode (LRS, which depends on time) at -t
#     casc   --mode casc at -t
#            lrs and casc: every problem in both binaries, the solved count
#            and total time of each, and the total time over the problems
#            both solve.
# -t  time limit of OLD (and of both binaries under lrs and casc), default 10
# -T  time limit of NEW under fixed (default 3 times -t), so that a loaded
#     machine does not cut it short where OLD was lucky
# -l  the candidate problems, one file name a line (default: problems.tsv)
# -j  problems run at once (default 1), each on a core of its own
# -c  the cores to use, comma-separated (default 0,1,...,JOBS-1)
# -o  further talvoro options for both binaries, blank-separated
# -k  keep every output as DIR/CONFIG/{old,new}/NAME.out and the problems
#     OLD solved under each fixed algorithm in DIR/CONFIG.solved (a list
#     for -l)
#
# Each problem runs OLD and then NEW on the same pinned core (taskset), so
# the two alternate through the run and share its load. Every run goes
# through bench/run-problems.sh, which limits it and checks its answer
# against problems.tsv. Times are the CPU seconds (user and system) of the
# prover and the processes it waited for; the wall seconds are printed
# beside them. Both are taken around the prover alone, so the scripts'
# own start-up (a fifth of a second a run) counts for neither binary; a run
# that its limit stopped is timed as a whole.
#
# Exits 1 on a wrong answer from either binary or, under fixed, on any run
# whose output differs; 2 on a bad command line; 77 without the benchmark
# folder.
set -u

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
bench_dir=${TALVORO_BENCH_DIR:-$(dirname "$source_dir")/shared/bench}

mode=fixed
seconds=10
new_seconds=
list=
jobs=1
cpus=
options=
keep=

usage() {
  sed -n '5,6p' "$0" | sed 's/^# *//' >&2
  exit 2
}

while getopts "m:t:T:l:j:c:o:k:" flag; do
  case $flag in
    m) mode=$OPTARG ;;
    t) seconds=$OPTARG ;;
    T) new_seconds=$OPTARG ;;
    l) list=$OPTARG ;;
    j) jobs=$OPTARG ;;
    c) cpus=$OPTARG ;;
    o) options=$OPTARG ;;
    k) keep=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
case $# in
  0) old=${TALVORO_OLD:-} new=${TALVORO_NEW:-} ;;
  2) old=$1 new=$2 ;;
  *) usage ;;
esac
case $mode in fixed | lrs | casc) ;; *) usage ;; esac
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "-t takes a whole number of seconds" >&2; exit 2; }
new_seconds=${new_seconds:-$((3 * seconds))}
[[ $new_seconds =~ ^[0-9]+$ && $new_seconds -gt 0 ]] || { echo "-T takes a whole number of seconds" >&2; exit 2; }
[[ $jobs =~ ^[0-9]+$ && $jobs -gt 0 ]] || { echo "-j takes a positive number" >&2; exit 2; }
for binary in "$old" "$new"; do
  [[ -n $binary && -x $binary ]] || { echo "no talvoro binary at '$binary'" >&2; exit 2; }
done
old=$(realpath "$old")
new=$(realpath "$new")
if [[ -z $cpus ]]; then
  cpus=$(seq -s, 0 $((jobs - 1)))
fi
IFS=, read -r -a cores <<< "$cpus"
[[ ${#cores[@]} -ge $jobs ]] || { echo "-c names fewer cores than -j asks for" >&2; exit 2; }

if [[ ! -f $bench_dir/problems.tsv ]]; then
  echo "skipped: no benchmark folder at $bench_dir"
  exit 77
fi

source "$here/problem-list.sh"
read_problems

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -n $keep ]]; then
  mkdir -p "$keep" || { echo "cannot make the folder $keep" >&2; exit 2; }
fi

# The output of a run with the lines that depend on the machine removed.
masked() {
  sed -E '/^(Memory used|Time elapsed):/d' "$1"
}

# The prover under a clock: runs $SPEED_BINARY with the arguments and
# writes "USER SYSTEM WALL" (seconds) of it to $SPEED_CLOCK; run-problems.sh
# calls it in place of the binary. A run that its limit stops writes nothing.
cat > "$work/clocked" << 'CLOCKED'
#!/usr/bin/env bash
started=$EPOCHREALTIME
"$SPEED_BINARY" "$@"
code=$?
ended=$EPOCHREALTIME
times > "$SPEED_CLOCK.times"
awk -v started="$started" -v ended="$ended" '
  function seconds(text) { split(text, p, /[ms]/); return p[1] * 60 + p[2] }
  NR == 2 { printf "%.3f %.3f %.3f\n", seconds($1), seconds($2), ended - started }
' "$SPEED_CLOCK.times" > "$SPEED_CLOCK"
exit $code
CLOCKED
chmod +x "$work/clocked"

# run CORE BINARY CONFIG SIDE NAME LIMIT: one run of a problem through
# run-problems.sh on the core; prints "ANSWER CPU WALL WRONG", WRONG being 1
# when the answer contradicts problems.tsv.
run() {
  local core=$1 binary=$2 config=$3 side=$4 name=$5 limit=$6 dir=$work/$3/$4
  local prover=talvoro flags=$options report times code wrong=0 clock=$work/$3/$4/$5.clock
  case $config in
    discount | otter) flags="-sa $config $options" ;;
    casc) prover=talvoro-casc ;;
  esac
  echo "$name" > "$dir/$name.list"
  rm -f "$clock"
  times=$( { TIMEFORMAT='%U %S %R'; time SPEED_BINARY=$binary SPEED_CLOCK=$clock TALVORO=$work/clocked \
    taskset -c "$core" "$here/run-problems.sh" \
    -t "$limit" -l "$dir/$name.list" -o "$flags" -k "$dir" -v "$prover" > "$dir/$name.report" 2>&1; } 2>&1)
  code=$?
  [[ -s $clock ]] && times=$(< "$clock")
  report=$(grep "^$name " "$dir/$name.report" | tail -n 1)
  if [[ $code -ne 0 ]] && grep -q '^wrong:\|^status lines:' "$dir/$name.report"; then
    wrong=1
  fi
  read -r _ _ answer <<< "$report"
  read -r user system wall <<< "$times"
  echo "${answer:-none} $(awk "BEGIN { print $user + $system }") $wall $wrong"
}

# shard CONFIG INDEX: runs every JOBS-th problem from INDEX on its core,
# writing one line per problem to the shard's table:
#   NAME OLD-ANSWER OLD-CPU OLD-WALL OLD-WRONG NEW-... SAME
# where SAME is 1 when both outputs agree once masked and "-" when NEW did
# not run (OLD did not solve the problem in time).
shard() {
  local config=$1 index=$2 i name old_result new_result same answer
  local core=${cores[$index]}
  for ((i = index; i < ${#problems[@]}; i += jobs)); do
    name=${problems[$i]}
    old_result=$(run "$core" "$old" "$config" old "$name" "$seconds")
    read -r answer _ <<< "$old_result"
    if [[ $config == discount || $config == otter ]]; then
      if [[ $(sign_of "$answer") != "$(sign_of "${expected[$name]}")" ]]; then
        echo "$name $old_result - - - - -" >> "$work/$config.shard$index"
        continue
      fi
      new_result=$(run "$core" "$new" "$config" new "$name" "$new_seconds")
      if cmp -s <(masked "$work/$config/old/$name.out") <(masked "$work/$config/new/$name.out"); then
        same=1
      else
        same=0
      fi
    else
      new_result=$(run "$core" "$new" "$config" new "$name" "$seconds")
      same=-
    fi
    echo "$name $old_result $new_result $same" >> "$work/$config.shard$index"
  done
}

case $mode in
  fixed) configs=(discount otter) ;;
  *) configs=("$mode") ;;
esac

failed=0
for config in "${configs[@]}"; do
  mkdir -p "$work/$config/old" "$work/$config/new"
  for ((index = 0; index < jobs; index++)); do
    shard "$config" "$index" &
  done
  wait
  cat "$work/$config".shard* 2> /dev/null | sort > "$work/$config.table"

  if [[ -n $keep ]]; then
    mkdir -p "$keep/$config"
    for side in old new; do
      mkdir -p "$keep/$config/$side"
      find "$work/$config/$side" -name '*.out' -exec cp {} "$keep/$config/$side/" \;
    done
  fi

  # Wrong answers, from either side.
  while read -r name _ _ _ old_wrong _ _ _ new_wrong _; do
    [[ $old_wrong == 1 ]] && { echo "$config: wrong answer from OLD on $name (expected ${expected[$name]})"; failed=1; }
    [[ $new_wrong == 1 ]] && { echo "$config: wrong answer from NEW on $name (expected ${expected[$name]})"; failed=1; }
  done < "$work/$config.table"

  if [[ $config == discount || $config == otter ]]; then
    awk '$10 != "-" { print $1 }' "$work/$config.table" > "$work/$config.solved"
    [[ -n $keep ]] && cp "$work/$config.solved" "$keep/$config.solved"
    while read -r name _ _ _ _ _ _ _ _ same; do
      [[ $same == 0 ]] && echo "$config: the outputs of $name differ"
    done < "$work/$config.table"
    awk -v config="$config" -v limit="$seconds" '
      $10 != "-" {
        n++; oc += $3; ow += $4; nc += $7; nw += $8
        if ($10 == 0) differ++
      }
      END {
        printf "%s: %d problems solved by OLD within %d s\n", config, n, limit
        printf "%s: OLD %.2f s, NEW %.2f s, NEW/OLD %.3f (wall: %.2f s, %.2f s, %.3f)\n",
          config, oc, nc, (oc > 0 ? nc / oc : 0), ow, nw, (ow > 0 ? nw / ow : 0)
        printf "%s: %d runs differ\n", config, differ
        exit differ > 0
      }' "$work/$config.table" || failed=1
  else
    awk -v config="$config" '
      function solved(answer) {
        return answer ~ /^(Theorem|Unsatisfiable|ContradictoryAxioms|Satisfiable|CounterSatisfiable)$/
      }
      {
        n++; oc += $3; nc += $7
        os = solved($2) && $5 == 0; ns = solved($6) && $9 == 0
        osolved += os; nsolved += ns
        if (os && ns) { both++; boc += $3; bnc += $7 }
      }
      END {
        printf "%s: OLD solved %d of %d in %.2f s, NEW solved %d in %.2f s, NEW/OLD %.3f\n",
          config, osolved, n, oc, nsolved, nc, (oc > 0 ? nc / oc : 0)
        printf "%s: on the %d both solve: OLD %.2f s, NEW %.2f s, NEW/OLD %.3f\n",
          config, both, boc, bnc, (boc > 0 ? bnc / boc : 0)
      }' "$work/$config.table"
  fi
done
exit $failed
