#!/bin/sh
# check_sat.sh <satrun> <bench dir> [emulator]: saturates every instance of sat.tsv with
# at most 100 variables under each option set below and fails on an answer
# that contradicts the expected status; time limits pass. Prints how many
# runs answered. A run that ends without a termination reason and was not
# stopped by the outer limit (the tool failed) fails the check. Exit 77
# when the folder is absent, and when the tool would have to run under an
# emulator (the i386 build): under qemu-i386 runs abort now and then with
# "terminate called after throwing" an exception that the option parser
# catches on real hardware, so the answers are checked in native builds.
satrun="$1"
list="$2/sat/sat.tsv"
[ -f "$list" ] || { echo "no $list: skipped"; exit 77; }
[ -z "$3" ] || { echo "runs under the emulator $3: skipped"; exit 77; }

base="--time_limit 2"
set_1=""
set_2="--sat_solver_for_empty_clause off"
set_3="--propositional_to_bdd off --saturation_algorithm otter"
set_4="--propositional_to_bdd off --saturation_algorithm discount"

runs=0; answered=0; wrong=0
runs_1=0; runs_2=0; runs_3=0; runs_4=0
answered_1=0; answered_2=0; answered_3=0; answered_4=0
while IFS="$(printf '\t')" read -r file expected vars rest; do
  case "$vars" in ''|*[!0-9]*) continue ;; esac
  [ "$vars" -le 100 ] || continue
  # Without the BDD engine most instances run out of time: the first
  # instance of each family is enough there.
  case "$file" in *-01.cnf|hole6.cnf) sets="1 2 3 4" ;; *) sets="1 2" ;; esac
  for n in $sets; do
    eval "extra=\$set_$n"
    # The time limit ends a run; the outer limit only guards against a
    # hang. It kills, since the prover lets a first SIGTERM pass (it only
    # reports it).
    # shellcheck disable=SC2086
    line=$( { timeout -s KILL 6 "$satrun" $base $extra --input_file "$2/sat/$file" </dev/null 2>/dev/null
              echo "exit $?"; } | grep -E '^(Termination reason: |exit )' | head -1)
    runs=$((runs + 1))
    eval "runs_$n=\$((runs_$n + 1))"
    case "$line" in
      "Termination reason: Refutation") got=UNSAT ;;
      "Termination reason: Satisfiable") got=SAT ;;
      "Termination reason: "*|"exit 137") got="" ;;
      *)
        echo "FAILED: $file with '$extra': no termination reason ($line)"
        wrong=$((wrong + 1))
        got="" ;;
    esac
    [ -n "$got" ] || continue
    answered=$((answered + 1))
    eval "answered_$n=\$((answered_$n + 1))"
    if [ "$got" != "$expected" ]; then
      echo "WRONG: $file with '$extra': $got, expected $expected"
      wrong=$((wrong + 1))
    fi
  done
done < "$list"
for n in 1 2 3 4; do
  eval "echo \"options '\$set_$n': answered \$answered_$n of \$runs_$n\""
done
echo "answered $answered of $runs runs, $wrong wrong"
[ "$wrong" -eq 0 ] && [ "$runs" -gt 0 ]
