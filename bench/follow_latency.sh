#!/bin/bash
# How long a file made by another process takes to appear in the file pane
# of a program waiting for a key: the time from its creation until tmux shows
# its name, for 20 files made one after another.  The program runs on a
# fixture drive in a private tmux pane at 80 x 25.
#   bench/follow_latency.sh [program]   (TARNVEX_BUILD names the build directory)
set -euo pipefail
program=${1:-${TARNVEX_BUILD:?set TARNVEX_BUILD or name the program}/tarnvex}
files=20
socket="tarnvex-follow-$$"
drive=$(mktemp -d)
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server >/dev/null 2>&1 || true; rm -rf "$drive"' EXIT

# A drive with a configuration record, so that no installer runs.
mkdir -p "$drive/HOME"
{
  for _ in 1 2 3 4; do printf '%-65s' "Not Present"; done
  printf '%-65s' 'C:\HOME\TARNVEX.EXE'
  printf '12-13-2026'
  printf '\002\000\031\000\007\000\001\000\001\000\004\000'
} >"$drive/HOME/TARNVEX.CFG"

shows() { tmux_ capture-pane -p | grep -qF -- "$1"; }
milliseconds() { echo $(($(date +%s%N) / 1000000)); }

tmux_ new-session -d -x 80 -y 25 -c "$drive/HOME" \
  "env LC_ALL=C.UTF-8 TARNVEX_DRIVES=C=$drive $program" \; set-option -s escape-time 0
until shows "Reading Current Drive"; do sleep 0.05; done
tmux_ send-keys Enter
until shows "TARNVEX.CFG" && ! shows "Version 2"; do sleep 0.05; done

times=()
for ((i = 0; i < files; i++)); do
  name=NEW$i.TXT
  start=$(milliseconds)
  echo "$i" >"$drive/HOME/$name"
  until shows "$name"; do sleep 0.005; done
  times+=($(($(milliseconds) - start)))
  sleep 0.2
done
printf '%s\n' "${times[@]}" | sort -n | awk -v n="$files" '
  { t[NR] = $1 }
  END { printf "a file made elsewhere appears after: median %d ms, slowest %d ms (%d files)\n",
        t[int((n + 1) / 2)], t[n], n }'
