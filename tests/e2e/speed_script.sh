#!/usr/bin/env bash
# bench/speed.sh over two fast benchmark problems: a binary against itself
# passes with no differing run; a binary whose statistics differ by one
# count, or whose answer contradicts the expected status, fails it; one
# whose time and memory lines differ passes. Skipped (77) without the
# benchmark folder.
set -u
prover=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
speed=$here/../../bench/speed.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'ALG372-1.p\nGRP308-1.p\n' > "$work/list"

# wrapper NAME SED-SCRIPT: the prover with its output edited.
wrapper() {
  printf '#!/usr/bin/env bash\n"%s" "$@" | sed -E %q\n' "$prover" "$2" > "$work/$1"
  chmod +x "$work/$1"
}
wrapper more 's/^(Generated clauses: )([0-9]+)$/\1\2 1/'
wrapper wrong 's/^Refutation found\./Refutation not found!/'
wrapper slower 's/^(Time elapsed: ).*/\1 99.999 s/; s/^(Memory used: ).*/\1 1KB/'

status=0
# expect LABEL CODE NEW PATTERN: speed.sh of the prover against NEW exits
# with CODE and prints a line matching PATTERN.
expect() {
  local label=$1 code=$2 new=$3 pattern=$4 got
  bash "$speed" -t 10 -l "$work/list" "$prover" "$new" > "$work/out" 2>&1
  got=$?
  if [[ $got -eq 77 ]]; then
    cat "$work/out"
    exit 77
  fi
  if [[ $got -ne $code ]] || ! grep -qE "$pattern" "$work/out"; then
    echo "$label: exit $got (expected $code) or no line /$pattern/ in:"
    cat "$work/out"
    status=1
  fi
}
expect same 0 "$prover" '^discount: 0 runs differ$'
expect statistics 1 "$work/more" '^otter: the outputs of ALG372-1.p differ$'
expect answer 1 "$work/wrong" '^discount: wrong answer from NEW on GRP308-1.p'
expect times 0 "$work/slower" '^otter: 0 runs differ$'
exit $status
