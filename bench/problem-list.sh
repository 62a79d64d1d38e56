# Shared by the scripts that run talvoro over the benchmark problems; sourced
# after bench_dir and list are set.
#
# read_problems: fills the associative array `expected` (problem file ->
# status in problems.tsv) and the array `problems`: the files named in
# $list (one a line, '#' starts a comment) or, without a list, every
# problem of problems.tsv. Exits 2 for a listed name that problems.tsv
# does not have.
read_problems() {
  declare -gA expected
  problems=()
  local file status line name
  while IFS=$'\t' read -r file status _; do
    [[ $file == file ]] && continue
    expected[$file]=$status
  done < "$bench_dir/problems.tsv"

  if [[ -n $list ]]; then
    while read -r line; do
      line=${line%%#*}
      read -r name _ <<< "$line"
      [[ -z ${name:-} ]] && continue
      if [[ -z ${expected[$name]:-} ]]; then
        echo "$name is not in problems.tsv" >&2
        exit 2
      fi
      problems+=("$name")
    done < "$list"
  else
    while IFS=$'\t' read -r file _; do
      [[ $file == file ]] || problems+=("$file")
    done < "$bench_dir/problems.tsv"
  fi
}

# The sign of an SZS status: positive for a refutation, negative for a
# model, none otherwise.
sign_of() {
  case $1 in
    Theorem | Unsatisfiable | ContradictoryAxioms) echo positive ;;
    Satisfiable | CounterSatisfiable) echo negative ;;
    *) echo none ;;
  esac
}

# Runs the command under the limit in a process group of its own; its
# output goes to the file named first, its exit code to that file's name
# with .code added.
limited() {
  local out=$1 limit=$2 code
  shift 2
  setsid timeout -k 2 "$limit" "$@" > "$out" 2>&1 < /dev/null
  code=$?
  echo "$code" > "$out.code"
  return "$code"
}

# The answer in a prover's output: its SZS status, else the sign of its
# result line, else nothing.
answer_of() {
  local szs
  szs=$(grep -o 'SZS status [A-Za-z]*' "$1" | tail -n 1)
  if [[ -n $szs ]]; then
    echo "${szs#SZS status }"
  elif grep -q -e '^Refutation found\.' -e 'SPASS beiseite: Proof found\.' "$1"; then
    echo Unsatisfiable
  elif grep -q -e '^Refutation not found!' -e 'Completion found\.' "$1"; then
    echo Satisfiable
  fi
}
