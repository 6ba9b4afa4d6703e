#!/bin/bash
# CPU time that a program waiting for a key uses over 10 seconds, read from
# /proc.  Runs the terminal test program (or the program given) in a private
# tmux pane at 80 x 25.
#   bench/idle_cpu.sh [program]     (TARNVEX_BUILD names the build directory)
set -euo pipefail
program=${1:-${TARNVEX_BUILD:?set TARNVEX_BUILD or name the program}/tests/terminal_program}
seconds=10
socket="tarnvex-idle-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server >/dev/null 2>&1 || true' EXIT

tmux_ new-session -d -x 80 -y 25 "$program"
sleep 1
pid=$(tmux_ display-message -p '#{pane_pid}')
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle CPU: %d ticks in %d s = %.2f%% of one core\n", t, s, 100 * t / hz / s }'
