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

# await_group_end PGID: gives what is left of the group 10 s to end.
await_group_end() {
  for _ in $(seq 1 100); do
    [[ -z $(group_processes "$1") ]] && return 0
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
