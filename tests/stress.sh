#!/usr/bin/env bash
# The end-to-end scenarios N times in a row while busy loops keep every core
# busy: what passes here does not depend on an idle machine.  Each failure is
# printed with its output (which ends with the screen it saw).
#   tests/stress.sh [runs, default 3] [build directory, default build-test]
# The build directory must hold a test build (tests/run.sh makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
build=${2:-build-test}
[[ -f $build/CTestTestfile.cmake ]] || { echo "stress: no test build in $build (run tests/run.sh)" >&2; exit 2; }

busy=()
stop_busy() { ((${#busy[@]})) && kill "${busy[@]}" 2>/dev/null; wait 2>/dev/null || true; }
trap stop_busy EXIT
for ((core = 0; core < $(nproc); core++)); do
  (while :; do :; done) &
  busy+=($!)
done

failed=0
for ((run = 1; run <= runs; run++)); do
  log=$build/stress-$run.log
  echo "=== run $run of $runs, $(nproc) busy loops (load $(cut -d' ' -f1 /proc/loadavg))"
  if ctest --test-dir "$build" -R '^e2e\.' --output-on-failure -j3 </dev/null >"$log" 2>&1; then
    grep -E "tests passed" "$log" || true
  else
    failed=$((failed + 1))
    # The failing scenarios' own output, with the screen each printed.
    sed -n '/\*\*\*Failed\|Failed  \|FAIL:/,/^ *[0-9]*\/[0-9]* Test/p' "$log"
    grep -E "tests passed|The following tests FAILED" -A20 "$log" | grep -E "tests passed|e2e\." || true
  fi
done
echo "stress: $failed of $runs runs failed"
((failed == 0))
