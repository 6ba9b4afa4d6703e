#!/usr/bin/env bash
# Every test, from a fresh Debian machine on: installs what the tests need,
# builds the program, the unit tests, the end-to-end scenarios' programs, the
# fuzz harnesses and the benchmarks once with clang under the address and
# undefined-behaviour sanitizers (build-test, -O1), and runs them all with
# CTest: the unit tests, the end-to-end scenarios in tmux (in parallel, except
# one that measures CPU and runs alone), a short run of each fuzz harness and
# one quick run of every benchmark (bench/quick.sh).
#   tests/run.sh [build directory]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}

bash .ci/packages.sh test
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DTARNVEX_SANITIZE=ON -DTARNVEX_FUZZ=ON -DTARNVEX_BENCH=ON >/dev/null
cmake --build "$build" -j2
# The scenarios wait on tmux most of the time: three run at once on two cores.
ctest --test-dir "$build" --output-on-failure --no-tests=error -j3 </dev/null
