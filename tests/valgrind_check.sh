#!/usr/bin/env bash
# valgrind_check.sh VARNEX VARNEX-SAMPLE: an -i and an -o run of the built
# program on a sample system under valgrind, which must report no error.
set -euo pipefail
varnex=$1
sample=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/max" "$dir/door"
cd "$dir"
"$sample" . 'max\' >/dev/null
# check STATUS ARGS...: the run ends with STATUS and valgrind finds nothing
# (it would exit with 99).
check() {
  local expected=$1 status=0
  shift
  valgrind --quiet --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect "$varnex" "$@" >/dev/null \
    2>"$dir/valgrind.err" || status=$?
  if [ "$status" -ne "$expected" ]; then
    cat "$dir/valgrind.err" >&2
    echo "varnex $*: status $status, expected $expected" >&2
    exit 1
  fi
}
check 0 -i -ddoor
check 0 -o -ddoor
check 1 -x
echo "valgrind: -i and -o runs clean"
