#!/usr/bin/env bash
# A LaTeX proof file that cannot be opened (a missing folder, a folder, a
# fifo without a reader) or written (a full device, the file size limit
# with SIGXFSZ ignored) is reported on standard error with its name and
# the system's reason, in every mode that writes it, while the result lines
# are printed as always.
# In the competition mode the run then ends with exit code 1.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/batch_helpers.sh"
agatha=$here/../../examples/agatha.p
socrates=$here/cases/casc_fof_theorem/socrates.p

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$agatha" "$work/agatha.p"
write_batch_file "$work/batch.txt" 20 60 agatha.p agatha.out

status=0
# check LABEL EXPECTED_EXIT RESULT_PATTERN TARGET REASON CODE: the exit code
# CODE and the files out and err of a run against what it should give.
check() {
  local label=$1 expected_exit=$2 result=$3 target=$4 reason=$5 code=$6
  if ! grep -q "$result" "$work/out"; then
    echo "$label: no line \"$result\" on standard output"
    status=1
  fi
  if ! grep -qE "^Cannot (open|write) the LaTeX proof file $target: $reason\$" "$work/err"; then
    echo "$label: standard error is not the report of $target ($reason):"
    cat "$work/err"
    status=1
  fi
  if [[ -n $expected_exit && $code != "$expected_exit" ]]; then
    echo "$label: exit code $code, expected $expected_exit"
    status=1
  fi
}

# One run a line: the label, the expected exit code (empty: not checked
# here) and the result line that must still be printed, then the arguments.
runs=(
  "default|1|^Refutation found\.|--input_file $agatha"
  "casc|1|^% SZS status Theorem for socrates|--mode casc --input_file $socrates"
  "casc_ltb|1|^% SZS status Theorem for agatha.p|--mode casc_ltb --input_file batch.txt"
  "casc_simple_ltb|1|^% SZS status Theorem for agatha.p|--mode casc_simple_ltb --input_file batch.txt"
)
targets=(
  "$work/none/x|No such file or directory"
  "$work|Is a directory"
)
[[ -w /dev/full ]] && targets+=("/dev/full|No space left on device")
for run in "${runs[@]}"; do
  IFS='|' read -r label expected_exit result args <<< "$run"
  read -r -a words <<< "$args"
  for target in "${targets[@]}"; do
    IFS='|' read -r path reason <<< "$target"
    (cd "$work" && exec "$prover" "${words[@]}" --latex_output "$path") > "$work/out" 2> "$work/err"
    check "$label, $path" "$expected_exit" "$result" "$path" "$reason" $?
  done
done

# A fifo that nobody reads cannot be written: it is reported at once
# instead of holding the run in open past its time limit (a run still there
# after 60 s is killed).
mkfifo "$work/nf.fifo"
for run in "${runs[@]}"; do
  IFS='|' read -r label expected_exit result args <<< "$run"
  read -r -a words <<< "$args"
  (cd "$work" && exec timeout -s KILL 60 "$prover" "${words[@]}" --latex_output nf.fifo) > "$work/out" 2> "$work/err"
  check "$label, fifo without a reader" "$expected_exit" "$result" nf.fifo "No such device or address" $?
done

# A fifo whose reader reads nothing: the writes wait until the time limit,
# and the file is then reported as not written in time, while the run keeps
# its result (its termination reason in the default mode, one status line
# in the competition mode). The chain's LaTeX document is more than a fifo
# holds.
write_chain_problem "$work/chain.p"
mkfifo "$work/held.fifo"
exec 3<> "$work/held.fifo"
for args in "-t 3" "--mode casc -t 3"; do
  read -r -a words <<< "$args"
  timeout -s KILL 60 "$prover" "${words[@]}" --proof off --input_file "$work/chain.p" \
    --latex_output "$work/held.fifo" > "$work/out" 2> "$work/err"
  code=$?
  label="$args, fifo not read"
  check "$label" 1 "^Refutation found\." "$work/held.fifo" "Time limit reached" $code
  if [[ $args == -t* ]]; then
    if grep -q 'Time limit' "$work/out" || ! grep -qx 'Termination reason: Refutation' "$work/out"; then
      echo "$label: the refutation is not the run's termination reason:"
      cat "$work/out"
      status=1
    fi
  elif [[ $(grep -c '^% SZS status ' "$work/out") != 1 ]] || ! grep -q '^% SZS status Theorem for chain' "$work/out"; then
    echo "$label: not one SZS status line:"
    grep '^% SZS status ' "$work/out"
    status=1
  fi
done
exec 3>&-

# A file cut by the file size limit: standard output goes through a pipe,
# which the limit does not cut.
for run in "${runs[@]:0:2}"; do
  IFS='|' read -r label expected_exit result args <<< "$run"
  read -r -a words <<< "$args"
  rm -f "$work/cut.tex"
  (ulimit -f 1; trap '' XFSZ; cd "$work" && exec "$prover" "${words[@]}" --latex_output cut.tex) 2> "$work/err" |
    cat > "$work/out"
  check "$label, file size limit" "$expected_exit" "$result" cut.tex "File too large" "${PIPESTATUS[0]}"
done

# A SIGHUP to the competition parent while its slice waits to write the
# LaTeX file of its proof ends the slice: its result, whole before the
# file is written, is in the output; the run says on standard error that
# the file may not be whole, and ends by the signal (exit code 2).
exec 3<> "$work/held.fifo"
setsid "$prover" --mode casc -t 30 --proof off --input_file "$work/chain.p" \
  --latex_output "$work/held.fifo" > "$work/out" 2> "$work/err" 3>&- &
pid=$!
# Looked for as long as the run goes (its slice waits until its limit).
waiting=
for _ in $(seq 1 6000); do
  children_of "$pid"
  for slice in "${children[@]}"; do
    wchan=
    { read -r wchan < "/proc/$slice/wchan"; } 2> /dev/null
    [[ $wchan == *poll* || $wchan == *pipe_write ]] && waiting=$slice
  done
  [[ -n $waiting ]] && break
  ended "$pid" && break
  sleep 0.05
done
if [[ -z $waiting ]]; then
  echo "SIGHUP while the LaTeX file is written: no slice waited for the fifo"
  status=1
fi
kill -HUP "$pid"
await_process_end "$pid" 100
kill -9 -- "-$pid" 2> /dev/null
wait "$pid"
code=$?
exec 3>&-
if [[ $code != 2 ]] || ! grep -q "^The LaTeX proof file of a slice may not be whole: the run ended before the slice on chain" "$work/err" ||
  [[ $(grep -c '^% SZS status Theorem for chain$' "$work/out") != 1 ]]; then
  echo "SIGHUP while the LaTeX file is written: exit code $code, standard error:"
  cat "$work/err"
  status=1
fi
exit $status
