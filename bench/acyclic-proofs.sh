#!/usr/bin/env bash
# Counts the printed proofs that cite themselves over the benchmark
# problems, with clauses split after preprocessing as many competition
# slices run them, and the wrong answers of those runs; in TPTP proofs
# also the steps that do not cite the definitions of the BDD names they
# rest on.
#
#   bench/acyclic-proofs.sh [-t SECONDS] [-l LIST] [-j JOBS] [-f FORMATS] [-s SETS] [-k DIR]
#
# Every problem runs (through bench/run-problems.sh) under the option sets
# of SETS (default "default otter"), of
#   default   --split_input_only off               (the default loop)
#   otter     --split_input_only off -sa otter     (the Otter loop)
#   discount  --split_input_only off -sa discount  (the DISCOUNT loop)
#   bare      no options
# once for each proof format of FORMATS (default "tptp on"; also
# proofcheck). Each proof of a refutation goes to the graph check
# (tests/tools/proofgraph), which fails on a step that rests on itself or
# cites a step the proof does not print, and on a TPTP step that leaves out
# the definition of a BDD name its formula or its premises' formulas rest
# on (or cites one printed after it).
#
# -t  time per problem in seconds (default 10)
# -l  file naming the problems to run, one file name a line (default: all
#     of problems.tsv); '#' starts a comment
# -j  problems run at once (default 3)
# -f  the proof formats, blank-separated (default "tptp on")
# -s  the option sets, blank-separated (default "default otter")
# -k  keep the outputs in DIR/<option set>-<format>/ (default: a folder
#     removed at the end)
#
# The binary is $TALVORO, else build/talvoro of this source tree (built,
# with the graph check, when it is that one); the benchmark folder
# $TALVORO_BENCH_DIR, else ../shared/bench. Prints one line per faulty
# proof and per wrong answer, then per option set and format "<set>
# <format>: proofs P, faulty F, wrong answers W of N problems" (F the
# proofs the graph check fails), for TPTP followed by "; steps resting on
# BDD names R, uncited definitions D" (D the steps that leave one out or
# cite one printed after them). Exits 1 when a proof is faulty or an
# answer wrong, 2 on a bad command line and 77 when the benchmark folder
# is absent.
set -u

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
bench_dir=${TALVORO_BENCH_DIR:-$(dirname "$source_dir")/shared/bench}
build=$source_dir/build
talvoro=${TALVORO:-$build/talvoro}
graph=$build/tests/tools/proofgraph/proof_graph

seconds=10
list=
jobs=3
formats="tptp on"
option_sets="default otter"
keep=

usage() {
  sed -n '8p' "$0" | sed 's/^# *//' >&2
  exit 2
}

while getopts "t:l:j:f:s:k:" flag; do
  case $flag in
    t) seconds=$OPTARG ;;
    l) list=$OPTARG ;;
    j) jobs=$OPTARG ;;
    f) formats=$OPTARG ;;
    s) option_sets=$OPTARG ;;
    k) keep=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -eq 0 ]] || usage
for format in $formats; do
  case $format in
    on | tptp | proofcheck) ;;
    *) echo "-f takes on, tptp and proofcheck" >&2; exit 2 ;;
  esac
done
declare -A sets=([default]="--split_input_only off" [otter]="--split_input_only off -sa otter"
  [discount]="--split_input_only off -sa discount" [bare]="")
for set in $option_sets; do
  [[ -n ${sets[$set]+known} ]] || { echo "-s takes default, otter, discount and bare" >&2; exit 2; }
done

if [[ ! -f $bench_dir/problems.tsv ]]; then
  echo "skipped: no benchmark folder at $bench_dir"
  exit 77
fi
if [[ -z ${TALVORO:-} ]]; then
  cmake --build "$build" --target talvoro proof_graph > /dev/null || exit 1
else
  cmake --build "$build" --target proof_graph > /dev/null || exit 1
fi

work=${keep:-$(mktemp -d)}
[[ -n $keep ]] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work" || exit 2

status=0
for set in $option_sets; do
  for format in $formats; do
    dir=$work/$set-$format
    mkdir -p "$dir"
    run=(bash "$here/run-problems.sh" -t "$seconds" -j "$jobs" -k "$dir" -o "${sets[$set]:+${sets[$set]} }--proof $format")
    [[ -n $list ]] && run+=(-l "$list")
    TALVORO=$talvoro TALVORO_BENCH_DIR=$bench_dir "${run[@]}" talvoro > "$dir.log" 2>&1
    grep '^wrong: ' "$dir.log"
    wrong=$(sed -n 's/^solved [0-9]*, wrong \([0-9]*\),.*/\1/p' "$dir.log")
    total=$(sed -n 's/.* of \([0-9]*\)$/\1/p' "$dir.log")
    if [[ -z $wrong ]]; then
      echo "$set $format: the problem run failed:"
      tail -n 5 "$dir.log"
      status=1
      continue
    fi
    proofs=0
    faulty=0
    resting=0
    uncited=0
    for out in "$dir"/*.out; do
      grep -qx 'Refutation found. Thanks to Zorna!' "$out" || continue
      proofs=$((proofs + 1))
      if ! "$graph" "$out" > "$out.graph"; then
        faulty=$((faulty + 1))
        echo "$set $format: $(grep -v ' rest on BDD names$' "$out.graph" | cut -c1-300 | head -n 3)"
      fi
      count=$(sed -n 's/.* \([0-9][0-9]*\) rest on BDD names$/\1/p' "$out.graph" | head -n 1)
      resting=$((resting + ${count:-0}))
      uncited=$((uncited + $(grep -c -e ', which it rests on (' -e ', which is printed after it$' "$out.graph")))
    done
    names=
    [[ $format == tptp ]] && names="; steps resting on BDD names $resting, uncited definitions $uncited"
    echo "$set $format: proofs $proofs, faulty $faulty, wrong answers $wrong of $total problems$names"
    [[ $faulty -eq 0 && $wrong -eq 0 ]] || status=1
  done
done
exit $status
