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
