# Helpers for the end-to-end scenarios: a private tmux server with one 80 x 25
# pane running a plain shell, keys sent into it, its screen read back.
# Source this file; TARNVEX_BUILD and TARNVEX_SOURCE come from CTest.
set -euo pipefail

: "${TARNVEX_BUILD:?TARNVEX_BUILD must name the build directory}"
: "${TARNVEX_SOURCE:?TARNVEX_SOURCE must name the source directory}"

E2E_SOCKET="tarnvex-e2e-$$-$RANDOM"
E2E_TMP=$(mktemp -d)
E2E_TARGET=e2e
E2E_PROMPT='[e2e]$'

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# Starts the server and a shell in an 80 x 25 pane, in a UTF-8 locale.  Extra
# arguments are environment settings for the shell (NAME=value).
e2e_start() {
  e2e_tmux new-session -d -x 80 -y 25 -s "$E2E_TARGET" -c "$E2E_TMP" \
    env -u COLORTERM LC_ALL=C.UTF-8 "$@" HOME="$E2E_TMP" HISTFILE= PS1="$E2E_PROMPT " \
    bash --norc --noprofile \; \
    set-option -s escape-time 0
  e2e_wait_prompt "$E2E_PROMPT "
}

# Named keys as tmux spells them (Enter, F5, M-x, Up, BTab ...).
e2e_keys() { e2e_tmux send-keys -t "$E2E_TARGET" "$@"; }
# Text sent byte for byte.
# Keys one at a time, each sent once the program reads keys again, as a
# person types.
e2e_press() {
  local key
  for key in "$@"; do
    e2e_keys "$key"
    e2e_wait_reads_keys
  done
}
# Presses Down n times.
e2e_downs() {
  local i
  for ((i = 0; i < $1; i++)); do e2e_press Down; done
}

e2e_type() { e2e_tmux send-keys -t "$E2E_TARGET" -l "$1"; }
# A command line typed into the shell.
e2e_command() {
  e2e_type "$1"
  e2e_keys Enter
}

e2e_screen() { e2e_tmux capture-pane -t "$E2E_TARGET" -p; }
# The screen with colours as SGR sequences.
e2e_screen_colours() { e2e_tmux capture-pane -t "$E2E_TARGET" -p -e; }
# A tmux format of the pane, e.g. '#{mouse_any_flag}'.
e2e_flag() { e2e_tmux display-message -p -t "$E2E_TARGET" "$1"; }

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_screen >&2 || true
  exit 1
}

# Every wait below waits for a state; its time limit (seconds) is only a
# limit, generous for a busy machine.
E2E_LIMIT=30

# Waits until the screen holds the text (fixed string); fails after the
# timeout (seconds, default E2E_LIMIT).
e2e_wait_for() {
  local text=$1 timeout=${2:-$E2E_LIMIT}
  local deadline=$((SECONDS + timeout))
  until e2e_screen | grep -qF -- "$text"; do
    ((SECONDS < deadline)) || e2e_fail "timed out waiting for: $text"
    sleep 0.05
  done
}

# Waits until a command succeeds, polling; fails after E2E_LIMIT seconds.
# The first argument says what is awaited.
e2e_wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + E2E_LIMIT))
  until "$@"; do
    ((SECONDS < deadline)) || e2e_fail "timed out waiting until $what"
    sleep 0.05
  done
}

# The main loop runs: the panes stand, neither the reading message nor the
# banner does, and the program waits for a key.
e2e_main_screen_up() {
  local screen
  screen=$(e2e_screen)
  grep -qF "Drive C: Tree" <<<"$screen" && ! grep -qF -e "Reading Current Drive" -e "Version 2" <<<"$screen" &&
    e2e_reads_keys
}

e2e_wait_main_screen() { e2e_wait_until "the main screen is up" e2e_main_screen_up; }

# Passes the start-up: a key ends the reading pause instead of waiting it
# out, and the same key, still unread then, closes the banner.  On a busy
# machine the pause may have passed before a look at the screen: then the
# key closes the banner, or none is needed.
e2e_startup_shows() { e2e_screen | grep -qF -e "Reading Current Drive" -e "Version 2" || e2e_main_screen_up; }
e2e_pass_startup() {
  e2e_wait_until "the start-up shows" e2e_startup_shows
  e2e_main_screen_up || e2e_keys Enter
  e2e_wait_main_screen
}

# Waits until the screen with colours holds the text (fixed string, with the
# SGR sequences tmux writes).
e2e_wait_for_colours() {
  local text=$1 timeout=${2:-$E2E_LIMIT}
  local deadline=$((SECONDS + timeout))
  until e2e_screen_colours | grep -qF -- "$text"; do
    ((SECONDS < deadline)) || e2e_fail "timed out waiting for coloured: $(printf %q "$text")"
    sleep 0.05
  done
}

# The process id of the program the pane's shell runs in the foreground.
e2e_program_pid() {
  local shell
  shell=$(e2e_flag '#{pane_pid}')
  ps -o pid= --ppid "$shell" | tr -d ' ' | head -n 1
}

# The last of the chain of processes below the pane's shell: the one that has
# the terminal now (the program, or COMMAND.EXE it runs, or what that runs).
e2e_reader_pid() {
  local pid child
  pid=$(e2e_flag '#{pane_pid}')
  while child=$(ps -o pid= --ppid "$pid" | tr -d ' ' | head -n 1) && [[ -n $child ]]; do
    pid=$child
  done
  echo "$pid"
}

# True when the process sleeps in a call that waits for input (read, poll,
# select and their variants): it has taken everything that came before.
e2e_sleeps_for_input() {
  local pid=$1 stat nr
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
  [[ ${stat##*) } == S* ]] || return 1
  read -r nr _ <"/proc/$pid/syscall" 2>/dev/null || return 1
  [[ $nr == 0 || $nr == 7 || $nr == 23 || $nr == 270 || $nr == 271 ]]
}

# The process that has the terminal reads keys: it runs nothing below it and
# waits for input, seen twice in a row (a key sent now is read by it, not
# drained or given to a child).
e2e_reads_keys() {
  local pid
  pid=$(e2e_reader_pid)
  e2e_sleeps_for_input "$pid" || return 1
  sleep 0.05
  [[ $(e2e_reader_pid) == "$pid" ]] && e2e_sleeps_for_input "$pid"
}
e2e_wait_reads_keys() { e2e_wait_until "the program reads keys" e2e_reads_keys; }

# True when the cursor stands right after the text on its line (a prompt;
# the line's blanks, which the capture drops, count).
e2e_cursor_after() {
  local text=$1 y x line
  read -r y x <<<"$(e2e_flag '#{cursor_y} #{cursor_x}')"
  line=$(e2e_screen | sed -n "$((y + 1))p")
  printf -v line '%-*s' "$x" "$line"
  [[ ${line:0:x} == *"$text" ]]
}

# Waits until the prompt (for example COMMAND.EXE's C:\HOME>) stands at the
# cursor and its reader waits for the line.
e2e_wait_prompt() {
  e2e_wait_until "the prompt $1 at the cursor" e2e_cursor_after "$1"
  e2e_wait_reads_keys
}

# True while the program's pause waits for its key: the main screen is up,
# the program runs no child, and the cursor stands right after the pause
# prompt.  A pause line of an earlier command, still on the main screen,
# does not count: a key sent then would reach the running command.
e2e_pause_waits() {
  [[ $(e2e_flag '#{alternate_on}') == 0 ]] || return 1
  e2e_cursor_after "Press any key to continue . . ." && e2e_reads_keys
}
e2e_wait_for_pause() { e2e_wait_until "the pause waits for its key" e2e_pause_waits; }

# Waits until the process has ended.
e2e_wait_exit() {
  local pid=$1 timeout=${2:-$E2E_LIMIT}
  local deadline=$((SECONDS + timeout))
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || e2e_fail "process $pid did not end"
    sleep 0.05
  done
}

# Quits the program with F2 and Yes and waits until it has ended.
e2e_quit() {
  local pid
  pid=$(e2e_program_pid)
  e2e_keys F2
  e2e_wait_for "Would you like to Quit ?"
  e2e_keys y
  e2e_wait_exit "$pid"
}

# Records the shell's terminal modes, to compare after a program ran.
e2e_save_modes() {
  e2e_command "stty -g > $E2E_TMP/modes-before; clear; echo :sa\"\"ved"
  e2e_wait_for ':saved'
}

# The terminal is as the user had it: the same stty modes as before, cooked
# mode with echo, no mouse reporting, the cursor shown.
e2e_expect_sane_terminal() {
  e2e_command "clear; stty -g > $E2E_TMP/modes-after; stty -a | grep -o -- '-\\?icanon\\|-\\?echo ' | tr '\\n' ' '; echo :mo\"\"des"
  e2e_wait_for ':modes'
  cmp -s "$E2E_TMP/modes-before" "$E2E_TMP/modes-after" || e2e_fail "stty modes differ after the program"
  e2e_screen | grep -q -- 'icanon echo  *:modes' || e2e_fail "not in cooked mode with echo"
  local flags
  flags=$(e2e_flag '#{mouse_any_flag}#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag}#{cursor_flag}')
  [[ $flags == 00001 ]] || e2e_fail "mouse reporting left on or cursor hidden: $flags"
}
