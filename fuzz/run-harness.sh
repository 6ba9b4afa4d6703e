#!/usr/bin/env bash
# Runs one fuzz harness for a few seconds from its seed corpus (read only:
# what the run finds, and the drives the harness makes, go to a temporary
# directory).  A crash or a divergence fails with the fuzzer's report; the
# input that caused it is kept in the artifacts directory.
#   fuzz/run-harness.sh harness seed-directory seconds artifacts-directory
set -euo pipefail
harness=$1 seeds=$2 seconds=$3 artifacts=$4
name=$(basename "$seeds")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$artifacts"
TMPDIR="$work" "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$work/corpus" "$seeds" \
  </dev/null 2>"$work/log" || { cat "$work/log"; exit 1; }
echo "fuzzed $name for $seconds s: $(grep -E 'stat::number_of_executed_units|stat::new_units_added' "$work/log" | tr '\n' ' ')"
