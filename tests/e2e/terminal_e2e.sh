# The terminal backend in a real terminal (tmux): drawing, keys, mouse, and
# the terminal left as the user had it on every way out.
source "$(dirname "$0")/lib.sh"

PROGRAM=$TARNVEX_BUILD/tests/terminal_program

# Not a terminal: one line on standard error, status 1, nothing drawn.
status=0
"$PROGRAM" </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
[[ $status == 1 ]] || e2e_fail "not a terminal: status $status, expected 1"
[[ $(wc -l <"$E2E_TMP/err") == 1 ]] || e2e_fail "not a terminal: expected one line on stderr"
grep -q "terminal" "$E2E_TMP/err" || e2e_fail "not a terminal: message does not say so"
[[ ! -s $E2E_TMP/out ]] || e2e_fail "not a terminal: something was written to stdout"

e2e_start
e2e_save_modes

start_program() {
  e2e_command "$PROGRAM"
  e2e_wait_for 'Press keys, q ends'
}

# Ends the program with q and waits until it has ended.
quit_program() {
  local pid
  pid=$(e2e_program_pid)
  e2e_keys q
  e2e_wait_exit "$pid"
  e2e_wait_prompt "$E2E_PROMPT "
}

# The drawn screen: text, box characters of code page 437, colours with a
# bright background.
start_program
screen=$(e2e_screen)
grep -q '^ Terminal test' <<<"$screen" || e2e_fail "menu row not drawn"
grep -q '▒▒▒▒▒▒▒▒▒▒╔══════' <<<"$screen" || e2e_fail "desktop and box not drawn in code page 437"
# Black on bright yellow in the colour form the terminal offers: 16 colours,
# the 256-colour cube, or 24-bit.
e2e_wait_for "Bright background"
e2e_screen_colours | grep -qF -e $'\e[30m\e[103mBright background' \
  -e $'\e[38;5;16m\e[48;5;227mBright background' \
  -e $'\e[38;2;0;0;0m\e[48;2;255;255;85mBright background' ||
  e2e_fail "bright background not drawn"
[[ $(e2e_flag '#{mouse_any_flag}#{mouse_sgr_flag}') == 11 ]] || e2e_fail "mouse reporting not on"

# Keys as a PC keyboard gives them: one character, or 0 and the scan code;
# Alt combinations as Alt down, the key, Alt up.
expect_log() {
  local keys=$1
  shift
  e2e_keys "$keys"
  for line in "$@"; do e2e_wait_for "$line"; done
}
expect_log F5 'key 0 63'
expect_log Up 'key 0 72'
expect_log C-Left 'key 0 115'
expect_log BTab 'key 0 15'
expect_log Escape 'key 27 0'
expect_log M-x 'shift 8' 'key 0 45' 'shift 0'
expect_log M-F4 'key 0 107'
expect_log a 'key 97 0'

# A press and its release arriving together are both seen.
e2e_type $'\e[<0;12;4M\e[<0;12;4m'
e2e_wait_for 'mouse 1 12 4'
e2e_wait_for 'mouse 0 12 4'

# Pasted text is data, never keys or an Alt combination: its Esc is dropped,
# a newline ends it.
e2e_type $'\e[200~z\ey\nq\e[201~'
e2e_wait_for 'paste zy'
e2e_screen | grep -q 'key 0 21' && e2e_fail "pasted Esc y became Alt+Y"
e2e_screen | grep -q 'key 13 0' && e2e_fail "the pasted newline became Enter"

# A child process gets the terminal in the user's modes on the main screen;
# its output stays in view while the program only adds lines of its log,
# and keys work again afterwards.
expect_log h 'back 0'
[[ $(e2e_flag '#{alternate_on}') == 0 ]] || e2e_fail "the child's output is not in view"
e2e_screen | grep -q '^child says hello' || e2e_fail "child output not on the screen"
expect_log F3 'key 0 61'

# Normal end: the shell's screen is back, with the child's output, and the
# terminal is sane.
quit_program
[[ $(e2e_flag '#{alternate_on}') == 0 ]] || e2e_fail "the alternate screen is left on"
screen=$(e2e_screen)
grep -q '^child says hello' <<<"$screen" || e2e_fail "child output not on the shell's screen"
grep -q '^icanon' <<<"$screen" || e2e_fail "child did not get cooked mode"
e2e_expect_sane_terminal

# Stopped with SIGTSTP: the terminal is the user's while stopped; after fg
# the screen is painted again.
start_program
kill -TSTP "$(e2e_program_pid)"
e2e_wait_for 'Stopped'
e2e_expect_sane_terminal
e2e_command fg
e2e_wait_for 'Press keys, q ends'
[[ $(e2e_flag '#{mouse_any_flag}') == 1 ]] || e2e_fail "mouse reporting not back after fg"
expect_log F2 'key 0 60'
quit_program
e2e_expect_sane_terminal

# Resized below 80 x 24: a notice only; back to size: the whole screen again.
start_program
e2e_tmux resize-window -t "$E2E_TARGET" -x 60 -y 20
e2e_wait_for 'Tarnvex needs a terminal of 80 x 24'
e2e_screen | grep -q 'Press keys' && e2e_fail "screen drawn on a too small terminal"
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 25
e2e_wait_for 'Press keys, q ends'
quit_program
e2e_expect_sane_terminal

# Killed by a signal, or crashing: the terminal is restored all the same.
for signal in TERM HUP INT QUIT SEGV; do
  start_program
  pid=$(e2e_program_pid)
  kill -"$signal" "$pid"
  e2e_wait_exit "$pid"
  e2e_wait_prompt "$E2E_PROMPT "
  e2e_expect_sane_terminal
done

echo "terminal end-to-end: all passed"
