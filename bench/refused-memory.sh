#!/usr/bin/env bash
# Runs growing problems where the system refuses memory before the run's own
# memory limit: under an address-space limit (ulimit -v) and a data-size
# limit (ulimit -d) at 0.5, 0.9, 1.0 and 1.25 of -m for -m 20, 200 and 1000,
# and at the default -m under ulimit -v 1000000 and 3000000. A refused
# allocation must end the run as its own memory limit does ("Memory limit
# exceeded!", the statistics, exit code 1), or as it would end anyway; never
# by a signal or with "Termination reason: Unknown".
#
#   bench/refused-memory.sh [-t SECONDS] [-T SECONDS] [-l LIST] [-j JOBS]
#                           [-k DIR] [-c OTHER] [-s STEP] [PROVER]
#
# -t  time limit of the runs at -m 20 and 200 (default 4)
# -T  time limit of the runs at -m 1000 and the default -m (default 8)
# -l  the problems, one file name a line (default growing-problems.txt)
# -j  runs at once (default 6)
# -k  keep every output in DIR
# -c  a second talvoro binary (an older tree) run over the same campaign;
#     the two are compared where neither had an allocation refused
# -s  instead, sweep the limits in steps of STEP kB over every phase of a
#     run (see below)
# PROVER  the talvoro binary (default build/talvoro of this tree)
#
# Problem i of the list runs with -sa discount, -sa otter, -sa lrs or in
# --mode casc, by turns. A run counts as refused when it ended at the
# memory limit below the tolerated limit (limit + limit/10) less a tenth,
# or by a signal, an unknown reason or an allocation error. Prints, per
# binary, the runs that end by a signal, with "Termination reason: Unknown",
# with the error report of a refused allocation ("bad_alloc received",
# "Insufficient system memory") or were ended by the guard timeout, and the
# wrong answers; with -c the runs where neither had an allocation refused
# and their answer or "Memory limit exceeded!" line differ. Exits 1 on a
# wrong answer or on such an end of PROVER, 2 on a bad command line and 77
# without the benchmark folder.
#
# With -s the campaign is a sweep that needs no benchmark folder: a chain
# of 20,000 implications in the default mode (a strategy with backtracking
# splitting, and -sa discount and otter), --mode casc, clausify, profile
# and spider, and stepgen and axiomconv (beside PROVER, or STEPGEN and
# AXIOMCONV in the environment) on inputs of their own, each under
# ulimit -d and ulimit -v in steps of STEP kB from the least limit under
# which its program loads up to where the run ends as it does without a
# limit, so that the refusal comes in every phase (reading, preprocessing,
# building the algorithm, the search, printing; a tool's reading and
# writing). Prints
# per run and limit kind the counts of each end: signal (or "terminate
# called"), unknown (termination reason), insufficient ("Insufficient
# system memory" or "bad_alloc received"), limit ("Memory limit
# exceeded!"), whole (as without a limit), other (another exit code or
# end), noload (the program could not be loaded), and for the tools cut
# (a file left that differs from the one a run without a limit writes).
# Exits 1 when a run ended by a signal, with an unknown reason, or cut.
set -u

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
bench_dir=${TALVORO_BENCH_DIR:-$(dirname "$source_dir")/shared/bench}

short=4
long=8
list=$here/growing-problems.txt
jobs=6
keep=
other=

usage() {
  sed -n '10,11p' "$0" | sed 's/^# *//' >&2
  exit 2
}

sweep=
while getopts "t:T:l:j:k:c:s:" flag; do
  case $flag in
    s) sweep=$OPTARG ;;
    t) short=$OPTARG ;;
    T) long=$OPTARG ;;
    l) list=$OPTARG ;;
    j) jobs=$OPTARG ;;
    k) keep=$OPTARG ;;
    c) other=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -le 1 ]] || usage
prover=${1:-$source_dir/build/talvoro}
for value in "$short" "$long" "$jobs" ${sweep:+"$sweep"}; do
  [[ $value =~ ^[0-9]+$ && $value -gt 0 ]] || { echo "-t, -T, -j and -s take positive whole numbers" >&2; exit 2; }
done
for binary in "$prover" ${other:+"$other"}; do
  [[ -x $binary ]] || { echo "no talvoro binary at $binary" >&2; exit 2; }
done
# ------------------------------------------------------------------ sweep
# The runs of the sweep: "NAME INPUT COMMAND..." with the prover, the tools
# and the input as placeholders.
sweep_runs=(
  "split chain @P --decode dis+10_24_bsr=unit_only:cond=fast:nwc=10:ptb=off:ssec=off:sgo=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity:updr=off_4 -t 30 --input_file @I"
  "discount chain @P -sa discount -t 30 --input_file @I"
  "otter chain @P -sa otter -t 30 --input_file @I"
  "casc chain @P --mode casc -t 30 --input_file @I"
  "clausify chain @P --mode clausify --input_file @I"
  "profile chain @P --mode profile --input_file @I"
  "spider chain @P --mode spider -t 30 --input_file @I"
  "stepgen steps @S -a -r @I"
  "axiomconv formulas @A -u @I"
)

source "$here/tool-inputs.sh"

# sweep_inputs DIR: the inputs of the sweep.
sweep_inputs() {
  awk 'BEGIN { for (i = 0; i < 20000; i++) printf "fof(l%d, axiom, p%d => p%d).\n", i, i, i + 1
    print "fof(a, axiom, p0).\nfof(c, conjecture, p20000)." }' > "$1/chain.p"
  write_tool_inputs "$1"
}

# sweep_one RUN FLAG KB DIR: the run under ulimit -FLAG KB (none for 0) in
# the fresh folder DIR, which gets its input; output in DIR.out, the exit
# code in DIR.code.
sweep_one() {
  local name input words=() word
  read -r name input _ <<< "$1"
  for word in ${1#* * }; do
    case $word in
      @P) word=$prover ;;
      @S) word=$stepgen ;;
      @A) word=$axiomconv ;;
      @I) word=$input.p ;;
    esac
    words+=("$word")
  done
  rm -rf "$4"
  mkdir -p "$4"
  cp "$work/$input.p" "$4/"
  # Only the run itself is limited: the guard's timeout is loaded before.
  (
    cd "$4" || exit 126
    exec timeout -k 2 300 bash -c '[[ $1 == 0 ]] || ulimit "-$0" "$1"; shift; exec "$@"' "$2" "$3" "${words[@]}"
  ) > "$4.out" 2>&1 < /dev/null
  echo $? > "$4.code"
}

# sweep_base RUN FLAG: the least limit (in steps of STEP kB) under which the
# run's program can be loaded at all; below it the system's loader fails
# before the program runs (by a signal too).
sweep_base() {
  local kb dir=$work/base
  for ((kb = sweep; kb < 4000000; kb += sweep)); do
    sweep_one "$1" "$2" "$kb" "$dir"
    if [[ $(cat "$dir.code") != 127 ]] && ! grep -q -e 'error while loading shared libraries' -e 'cannot allocate TLS' "$dir.out" &&
      (($(cat "$dir.code") < 128)); then
      echo "$kb"
      return
    fi
  done
  echo 0
}

# sweep_end DIR REFERENCE: how the run in DIR ended, against the run
# without a limit in REFERENCE.
sweep_end() {
  local code
  code=$(cat "$1.code")
  if [[ $code == 127 ]] && grep -q -e 'error while loading shared libraries' -e 'cannot allocate TLS' "$1.out"; then
    echo noload
  elif ((code > 128)) || grep -q -e 'by signal' -e '^terminate called' "$1.out"; then
    echo signal
  elif grep -q 'Termination reason: Unknown' "$1.out"; then
    echo unknown
  elif [[ -n $(diff -rq "$2" "$1" | grep -v -e "^Only in $2" -e '\.lock') ]]; then
    echo cut
  elif grep -q -e '^bad_alloc received' -e '^Insufficient system memory' "$1.out"; then
    echo insufficient
  elif grep -qx 'Memory limit exceeded!' "$1.out"; then
    echo limit
  elif [[ $code == $(cat "$2.code") ]]; then
    echo whole
  else
    echo "other"
  fi
}

# sweep_top RUN FLAG: the least limit (to STEP kB) from which the run ends
# as without a limit; 0 when it does not under 4 GB.
sweep_top() {
  local low=0 high=4000000 middle dir=$work/top
  sweep_one "$1" "$2" "$high" "$dir"
  [[ $(sweep_end "$dir" "$work/ref") == whole ]] || { echo 0; return; }
  while ((high - low > sweep)); do
    middle=$(((low + high) / 2))
    sweep_one "$1" "$2" "$middle" "$dir"
    if [[ $(sweep_end "$dir" "$work/ref") == whole ]]; then high=$middle; else low=$middle; fi
  done
  echo "$high"
}

sweep_phases() {
  stepgen=${STEPGEN:-$(dirname "$prover")/stepgen/stepgen}
  axiomconv=${AXIOMCONV:-$(dirname "$prover")/axiomconv/axiomconv}
  for binary in "$stepgen" "$axiomconv"; do
    [[ -x $binary ]] || { echo "no tool at $binary (set STEPGEN and AXIOMCONV)" >&2; exit 2; }
  done
  prover=$(realpath "$prover") stepgen=$(realpath "$stepgen") axiomconv=$(realpath "$axiomconv")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  sweep_inputs "$work"
  local status=0 run name flag base top kb running end
  for run in "${sweep_runs[@]}"; do
    name=${run%% *}
    rm -rf "$work/ref"
    sweep_one "$run" v 0 "$work/ref"
    for flag in d v; do
      base=$(sweep_base "$run" "$flag")
      top=$(sweep_top "$run" "$flag")
      if [[ $top == 0 || $base == 0 ]]; then
        echo "$name, ulimit -$flag: no limit under 4 GB lets it end as without one"
        status=1
        continue
      fi
      running=0
      for ((kb = base; kb <= top + 5 * sweep; kb += sweep)); do
        (
          sweep_one "$run" "$flag" "$kb" "$work/$flag$kb"
          end=$(sweep_end "$work/$flag$kb" "$work/ref")
          echo "$end" > "$work/$flag$kb.end"
          [[ -n $keep && $end != whole && $end != noload && $end != limit ]] && cp "$work/$flag$kb.out" "$keep/$name.$flag$kb.out"
          rm -rf "${work:?}/$flag$kb"
        ) &
        running=$((running + 1))
        if ((running >= jobs)); then
          wait -n
          running=$((running - 1))
        fi
      done
      wait
      declare -A ends=()
      local bad=
      for ((kb = base; kb <= top + 5 * sweep; kb += sweep)); do
        end=$(cat "$work/$flag$kb.end")
        ends[$end]=$((${ends[$end]:-0} + 1))
        case $end in
          signal | unknown | cut) bad+=" $flag$kb:$end" ;;
        esac
        rm -f "$work/$flag$kb".*
      done
      local summary=
      for end in signal unknown cut insufficient limit other whole noload; do
        summary+=" $end ${ends[$end]:-0},"
      done
      echo "$name, ulimit -$flag $base..$((top + 5 * sweep)) kB:${summary%,}"
      if [[ -n $bad ]]; then
        echo "  bad ends:$bad"
        status=1
      fi
      unset ends
    done
  done
  return $status
}

if [[ -n $sweep ]]; then
  if [[ -n $keep ]]; then
    mkdir -p "$keep" || { echo "cannot make the folder $keep" >&2; exit 2; }
  fi
  sweep_phases
  exit $?
fi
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

# The settings: -m (0 for the default), the ulimit flag, the limit in kB.
settings=()
for m in 20 200 1000; do
  for flag in v d; do
    for tenths in 5 9 10 125; do
      [[ $tenths == 125 ]] && kb=$((m * 1024 * 125 / 100)) || kb=$((m * 1024 * tenths / 10))
      settings+=("$m $flag $kb")
    done
  done
done
settings+=("0 v 1000000" "0 v 3000000")
modes=("-sa discount" "-sa otter" "-sa lrs" "--mode casc")

# run_one BINARY TAG PROBLEM MODE M FLAG KB: one run; writes the record
# "end memoryline answer usedKB" next to the output.
run_one() {
  local binary=$1 tag=$2 name=$3 mode=$4 m=$5 flag=$6 kb=$7
  local id="$tag.$name.${mode// /}.$m.$flag$kb" seconds=$short memory=()
  local out=$work/$id.out
  ((m == 0 || m >= 1000)) && seconds=$long
  ((m > 0)) && memory=(-m "$m")
  # shellcheck disable=SC2086
  limited "$out" $((3 * seconds + 30)) bash -c 'ulimit -'"$flag"' '"$kb"' && exec "$@"' limited \
    "$binary" $mode -t "$seconds" "${memory[@]}" --input_file "$bench_dir/problems/$name"
  local code end used limitKB
  code=$(cat "$out.code")
  if [[ $code == 124 || $code == 137 ]]; then
    end=hung
  elif ((code > 128)) || grep -q -e 'by signal' -e '^terminate called' "$out"; then
    end=signal
  elif grep -q 'Termination reason: Unknown' "$out"; then
    end=unknown
  elif grep -q -e '^bad_alloc received' -e '^Insufficient system memory' "$out"; then
    end=error
  elif grep -qx 'Memory limit exceeded!' "$out"; then
    used=$(grep -o 'Memory used: [0-9]*' "$out" | tail -n 1 | grep -o '[0-9]*$')
    ((m > 0)) && limitKB=$((m * 1024 * 11 / 10)) || limitKB=$((3000 * 1024 * 11 / 10))
    if ((${used:-0} * 10 < limitKB * 9)); then end=refused; else end=limit; fi
  else
    end=code$code
  fi
  local line=no answer
  grep -qx 'Memory limit exceeded!' "$out" && line=yes
  answer=$(answer_of "$out")
  echo "$end $line ${answer:-none}" > "$work/$id.record"
  [[ -n $keep ]] && cp "$out" "$keep/$id.out"
  return 0
}

running=0
for tag in new ${other:+old}; do
  binary=$prover
  [[ $tag == old ]] && binary=$other
  for i in "${!problems[@]}"; do
    mode=${modes[$((i % ${#modes[@]}))]}
    for setting in "${settings[@]}"; do
      read -r m flag kb <<< "$setting"
      run_one "$binary" "$tag" "${problems[$i]}" "$mode" "$m" "$flag" "$kb" &
      running=$((running + 1))
      if ((running >= jobs)); then
        wait -n
        running=$((running - 1))
      fi
    done
  done
done
wait

status=0
for tag in new ${other:+old}; do
  declare -A ends=()
  runs=0 wrong=0
  for record in "$work"/$tag.*.record; do
    read -r end _ answer < "$record"
    runs=$((runs + 1))
    ends[$end]=$((${ends[$end]:-0} + 1))
    name=${record#"$work/$tag."}
    name=${name%%.p.*}.p
    want=$(sign_of "${expected[$name]}")
    got=$(sign_of "$answer")
    if [[ $got != none && $got != "$want" ]]; then
      wrong=$((wrong + 1))
      echo "wrong ($tag): ${record##*/} (expected ${expected[$name]}, answered $answer)"
    fi
    case $end in
      signal | unknown | hung | error) echo "$end ($tag): ${record##*/}" ;;
    esac
  done
  summary=
  for end in "${!ends[@]}"; do
    summary+=" $end ${ends[$end]},"
  done
  bad=$((${ends[signal]:-0} + ${ends[unknown]:-0} + ${ends[hung]:-0} + ${ends[error]:-0}))
  echo "$tag: $runs runs; by a signal ${ends[signal]:-0}, reason unknown ${ends[unknown]:-0}," \
    "hung ${ends[hung]:-0}, allocation error ${ends[error]:-0}; wrong $wrong; ends:${summary%,}"
  ((wrong > 0)) && status=1
  [[ $tag == new ]] && ((bad > 0)) && status=1
  unset ends
done

if [[ -n $other ]]; then
  compared=0 differ=0
  for record in "$work"/new.*.record; do
    old=$work/old.${record#"$work/new."}
    read -r end line answer < "$record"
    read -r oldEnd oldLine oldAnswer < "$old"
    case "$end $oldEnd" in
      *refused* | *signal* | *unknown* | *hung* | *error*) continue ;;
    esac
    compared=$((compared + 1))
    if [[ $line != "$oldLine" || $answer != "$oldAnswer" ]]; then
      differ=$((differ + 1))
      echo "differs: ${record##*/new.} (new: $end, memory line $line, $answer; old: $oldEnd, memory line $oldLine, $oldAnswer)"
    fi
  done
  echo "no allocation refused in either: $compared runs, $differ with another answer or memory line"
fi
exit $status
