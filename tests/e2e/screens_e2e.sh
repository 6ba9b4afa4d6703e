#!/usr/bin/env bash
# The program draws on the terminal's alternate screen; commands and the DOS
# shell run on the main screen, so their output stays in the shell's screen
# and scrollback.  A child that leaves the alternate screen on, mouse
# reporting off and the cursor shown changes nothing: after it the program
# has its own screen and modes back, and quitting gives the shell its screen.
# In the C locale not one byte outside ASCII reaches the terminal: frames
# come in its line-drawing set, names in their nearest ASCII.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

# The pane's screen (1 alternate), mouse reporting and cursor (1 shown).
screen_state() { e2e_flag '#{alternate_on} #{mouse_any_flag} #{cursor_flag}'; }
program_has_terminal() { [[ $(screen_state) == "1 1 0" ]]; }

e2e_make_fixture_drive
e2e_start_program
[[ $(screen_state) == "1 1 0" ]] || e2e_fail "the program does not draw on the alternate screen: $(screen_state)"

# A DOS command that prints a line, then turns the alternate screen on, mouse
# reporting off and the cursor on.  Its line and the pause stand on the main
# screen.
e2e_keys M-c
e2e_wait_for "Enter DOS-Command:"
e2e_type "printf 'CHILD''OUT\\n'; printf '\\033[?1049h\\033[?1003l\\033[?1000l\\033[?25h'"
e2e_keys Enter
e2e_wait_for_pause
[[ $(e2e_flag '#{alternate_on}') == 0 ]] || e2e_fail "the pause is not on the main screen"
e2e_screen | grep -q '^CHILDOUT' || e2e_fail "the command's output is not above the pause"
e2e_keys Space
e2e_wait_until "the program has its screen back" program_has_terminal
e2e_wait_main_screen

# The DOS shell, left with the alternate screen on: the same.
e2e_keys M-h
e2e_wait_prompt 'C:\HOME>'
[[ $(e2e_flag '#{alternate_on}') == 0 ]] || e2e_fail "the DOS shell is not on the main screen"
# A Linux line (printf is no DOS command), then COMMAND.EXE's own EXIT once
# the prompt is back.
e2e_command "printf 'SHELL''OUT\\n'; printf '\\033[?1049h\\033[?1003l\\033[?25h'"
e2e_wait_prompt 'C:\HOME>'
e2e_command "exit"
e2e_wait_until "the program has its screen back" program_has_terminal
e2e_wait_main_screen

# Quitting: the shell's own screen, with both outputs, and its modes.
e2e_quit
[[ $(e2e_flag '#{alternate_on}') == 0 ]] || e2e_fail "the alternate screen is left on"
e2e_wait_prompt "$E2E_PROMPT "
screen=$(e2e_screen)
grep -q '^CHILDOUT' <<<"$screen" || e2e_fail "the command's output is gone from the shell's screen"
grep -q '^SHELLOUT' <<<"$screen" || e2e_fail "the DOS shell's output is gone from the shell's screen"
e2e_expect_sane_terminal

head -c 3 /dev/zero >"$E2E_DRIVE/HOME/café.txt"
e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >$E2E_TMP/c-locale.out"
e2e_command "clear; cd $E2E_DRIVE/HOME && LC_ALL=C $TARNVEX_BUILD/tarnvex"
e2e_pass_startup
e2e_wait_for "cafe.txt"
# tmux's capture marks the cells of its line-drawing set with SO ... SI.
e2e_screen_colours | grep -q $'\x0e[lqkmjxtuvwn]' || e2e_fail "no frame in the line-drawing set"
e2e_quit
e2e_tmux pipe-pane -t "$E2E_TARGET"
outside=$(LC_ALL=C tr -d '\000-\177' <"$E2E_TMP/c-locale.out" | wc -c)
[[ $outside == 0 ]] || e2e_fail "$outside bytes outside ASCII in the C locale"
echo "PASS"
