#!/usr/bin/env bash
# Runs whose interpolant takes long, on proofs with many shared premises:
# 1. Without a time limit and killed while the interpolant is built, a run
#    has written its result line already.
# 2. On benchmark problems with a time limit of 2 s and no proof, each run
#    ends (within a minute, room for any loaded machine; a run that its
#    limit does not end goes on for ever), and a run that found a
#    refutation keeps its result line and then prints the interpolant or
#    reaches the time limit.
# 3. The proof of SET837-2 with clauses split after preprocessing (whose
#    recorded derivation once cited itself) gets its interpolant, under the
#    default loop (LRS) and the Otter loop, given a limit no loaded machine
#    reaches.
# 4. In the competition mode, a slice whose time limit ends it while it
#    builds the interpolant of the proof it printed leaves the problem
#    proved: one SZS status line, no "Proof not found", the slice's end on
#    standard error and exit code 1.
# 2 and 3 are skipped when the benchmark folder is absent.
set -u
prover=$1
bench_dir=${TALVORO_BENCH_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)/shared/bench}
# Its interpolant has a pair for each of 2^39 paths.
chain=$(cd "$(dirname "$0")/cases/interpolant_time_limit" && pwd)/chain.p

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

"$prover" --show_interpolant on --splitting off --propositional_to_bdd off --proof off --statistics none \
  -t 0 --input_file "$chain" > "$work/out" 2>&1 &
pid=$!
# The saturation takes a fraction of a second (0.1 s on one busy core); the
# interpolant would take for ever. The result line must reach the file
# while the run still builds the interpolant: the test waits for it (at
# most 60 s), then kills the run.
written=false
for ((i = 0; i < 600; i++)); do
  if grep -qx 'Refutation found. Thanks to Zorna!' "$work/out"; then
    written=true
    break
  fi
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
running=false
kill -0 "$pid" 2> /dev/null && running=true
kill -9 "$pid" 2> /dev/null
wait "$pid" 2> /dev/null
$running || echo "the run ended before it was killed: only its result line is checked"
if ! $written && ! grep -qx 'Refutation found. Thanks to Zorna!' "$work/out"; then
  if $running; then
    echo "killed while building the interpolant: no result line after 60 s"
  else
    echo "the run without a time limit ended without a result line"
  fi
  cat "$work/out"
  status=1
fi

# 4. Before the benchmark problems, which may be absent.
"$prover" --mode casc -t 4 --show_interpolant on --splitting off --propositional_to_bdd off \
  --input_file "$chain" > "$work/out" 2> "$work/err"
code=$?
statuses=$(grep '^% SZS status ' "$work/out")
if [[ $code != 1 || $statuses != "% SZS status Unsatisfiable for chain" ]] || grep -q '^% Proof not found' "$work/out" ||
  ! grep -qx 'The slice that printed the proof of chain ended with exit code 1 after it' "$work/err"; then
  echo "casc, time limit after the proof: exit code $code, status lines: $statuses"
  cat "$work/out" "$work/err"
  status=1
fi

problems=(SET837-2 LCL180-3)
for p in "${problems[@]}"; do
  if [[ ! -f $bench_dir/problems/$p.p ]]; then
    echo "skipped: $bench_dir/problems/$p.p is absent"
    exit $((status == 0 ? 77 : status))
  fi
done

for p in "${problems[@]}"; do
  "$prover" --split_input_only off --show_interpolant on --proof off -t 2 \
    --input_file "$bench_dir/problems/$p.p" > "$work/out" 2>&1 &
  pid=$!
  # 2 s of limit and room for a loaded machine; a run still going at 60 s
  # would go on for ever.
  ended=false
  for ((i = 0; i < 600; i++)); do
    if ! kill -0 "$pid" 2> /dev/null; then
      ended=true
      break
    fi
    sleep 0.1
  done
  if ! $ended; then
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    echo "$p: still running 60 s after its start with a limit of 2 s"
    status=1
    continue
  fi
  wait "$pid"
  code=$?
  if grep -qx 'Refutation found. Thanks to Zorna!' "$work/out"; then
    next=$(grep -A1 -x 'Refutation found. Thanks to Zorna!' "$work/out" | sed -n 2p)
    case $code:$next in
      "0:Interpolant: "* | "1:Time limit reached!") ;;
      *)
        echo "$p: exit code $code after the refutation, then: $next"
        status=1
        ;;
    esac
  elif [[ $code != 1 ]]; then
    # On a loaded machine the saturation may end without a refutation.
    echo "$p: exit code $code without a refutation"
    status=1
  fi
done

for loop in lrs otter; do
  timeout -k 5 300 "$prover" --split_input_only off -sa "$loop" --show_interpolant on --proof off -t 240 \
    --input_file "$bench_dir/problems/SET837-2.p" > "$work/out" 2>&1
  code=$?
  next=$(grep -A1 -x 'Refutation found. Thanks to Zorna!' "$work/out" | sed -n 2p)
  case $code:$next in
    "0:Interpolant: "*) ;;
    *)
      echo "SET837-2 under -sa $loop: exit code $code, after the refutation: $next"
      status=1
      ;;
  esac
done
exit $status
