#!/usr/bin/env bash
# Builds the fuzz harnesses with clang in their own build directory and runs
# each for a few seconds, starting from its seed corpus in fuzz/corpus/<name>
# (read only: what the run finds, and the drives the harnesses make, go to a
# temporary directory).  A crash or
# a divergence stops the script with the fuzzer's report; the input that
# caused it is kept in <build>/fuzz/artifacts.
#   fuzz/run.sh [build directory] [seconds per harness]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-4}

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DTARNVEX_FUZZ=ON -DTARNVEX_SANITIZE=ON \
  -DTARNVEX_TESTS=OFF -DTARNVEX_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target fuzzers

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  echo "fuzzing $name for $seconds s"
  mkdir -p "$work/$name"
  TMPDIR="$work" "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$work/$name" "$seeds" </dev/null 2>"$work/$name.log" \
    || { cat "$work/$name.log"; exit 1; }
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$work/$name.log" | tr '\n' ' '
  echo
done
