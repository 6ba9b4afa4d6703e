#!/usr/bin/env bash
# Every benchmark once in quick mode (TARNVEX_BENCH_QUICK=1: its smallest
# fixture, one iteration or run), then bench/idle_cpu.sh for 2 s: shows that
# each builds, runs to its end without an error and removes what it made.
# Its figures mean nothing.  CTest runs it as bench.quick.
#   bench/quick.sh TERMINAL_PROGRAM BENCHMARK...
set -euo pipefail
terminal_program=$1
shift
export TARNVEX_BENCH_QUICK=1
# The fixtures go to a directory of this run, so that anything left behind is seen.
TARNVEX_BENCH_DIR=$(mktemp -d)
export TARNVEX_BENCH_DIR
output=$(mktemp)
trap 'rm -rf "$TARNVEX_BENCH_DIR" "$output"' EXIT

for bench in "$@"; do
  echo "=== ${bench##*/}"
  "$bench" </dev/null | tee "$output"
  # A benchmark that fails its own check says so and still ends with status 0.
  if grep -q "ERROR OCCURRED" "$output"; then
    echo "FAIL: ${bench##*/} reported an error" >&2
    exit 1
  fi
  left=$(ls -A "$TARNVEX_BENCH_DIR")
  [[ -z $left ]] || { echo "FAIL: ${bench##*/} left behind: $left" >&2; exit 1; }
done
echo "=== idle_cpu.sh"
bash "$(dirname "$0")/idle_cpu.sh" "$terminal_program"
