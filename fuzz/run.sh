#!/usr/bin/env bash
# Builds the fuzz harnesses with clang in their own build directory and runs
# each for a few seconds from its seed corpus in fuzz/corpus/<name> (see
# run-harness.sh).  The test build of tests/run.sh builds them too and runs
# each as a test.
#   fuzz/run.sh [build directory] [seconds per harness]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-4}

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DTARNVEX_FUZZ=ON -DTARNVEX_SANITIZE=ON \
  -DTARNVEX_TESTS=OFF -DTARNVEX_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target fuzzers
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  bash fuzz/run-harness.sh "$build/fuzz/fuzz_$name" "$seeds" "$seconds" "$build/fuzz/artifacts"
done
