#!/bin/bash
# CPU time that a program waiting for a key uses over 10 seconds (2 in quick
# mode, TARNVEX_BENCH_QUICK=1), read from /proc.  Runs the terminal test
# program (or the program given) in a private tmux pane at 80 x 25 and starts
# counting once the program shows its screen (ready text: the terminal test
# program's own, or the text given) and sleeps in its wait for a key.
#   bench/idle_cpu.sh [program [ready text]]   (TARNVEX_BUILD names the build directory)
set -euo pipefail
program=${1:-${TARNVEX_BUILD:?set TARNVEX_BUILD or name the program}/tests/terminal_program}
ready=${2:-Press keys, q ends}
seconds=10
[[ ${TARNVEX_BENCH_QUICK:-} != 1 ]] || seconds=2
socket="tarnvex-idle-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server >/dev/null 2>&1 || true' EXIT

tmux_ new-session -d -x 80 -y 25 "exec $(printf '%q' "$program")"
pid=$(tmux_ display-message -p '#{pane_pid}')
state() { awk '{print $3}' "/proc/$pid/stat" 2>/dev/null; }
# Waits (30 s at most) for the screen, then for the process to sleep.
deadline=$((SECONDS + 30))
until tmux_ capture-pane -p | grep -qF -- "$ready" && [[ $(state) == S ]]; do
  [[ -e /proc/$pid ]] || { echo "idle_cpu: $program ended" >&2; exit 1; }
  ((SECONDS < deadline)) || { echo "idle_cpu: $program never waited for a key" >&2; exit 1; }
  sleep 0.05
done
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle CPU: %d ticks in %d s = %.2f%% of one core\n", t, s, 100 * t / hz / s }'
