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
#                           [-k DIR] [-c OTHER] [PROVER]
#
# -t  time limit of the runs at -m 20 and 200 (default 4)
# -T  time limit of the runs at -m 1000 and the default -m (default 8)
# -l  the problems, one file name a line (default growing-problems.txt)
# -j  runs at once (default 6)
# -k  keep every output in DIR
# -c  a second talvoro binary (an older tree) run over the same campaign;
#     the two are compared where neither had an allocation refused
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

while getopts "t:T:l:j:k:c:" flag; do
  case $flag in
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
for value in "$short" "$long" "$jobs"; do
  [[ $value =~ ^[0-9]+$ && $value -gt 0 ]] || { echo "-t, -T and -j take positive whole numbers" >&2; exit 2; }
done
for binary in "$prover" ${other:+"$other"}; do
  [[ -x $binary ]] || { echo "no talvoro binary at $binary" >&2; exit 2; }
done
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
