#!/usr/bin/env bash
# Ctrl+Z while a DOS command runs, then fg: the command's output and the
# pause prompt stay on the screen, as after any command.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
e2e_start_program
e2e_keys M-c
e2e_wait_for "Enter DOS-Command:"
# The command waits on a pipe in its directory that the scenario fills
# after fg.
mkfifo "$E2E_DRIVE/HOME/GO"
e2e_type "cat GO; echo out""put of the command"
e2e_keys Enter
command_waits() { [[ $(cat "/proc/$(e2e_reader_pid)/comm" 2>/dev/null) == cat ]]; }
e2e_wait_until "the command runs" command_waits
e2e_keys C-z
e2e_wait_for "Stopped"
e2e_command "fg"
e2e_wait_until "the command runs again" command_waits
echo >"$E2E_DRIVE/HOME/GO"
e2e_wait_for_pause
e2e_screen | grep -q "output of the command" || e2e_fail "the command's output was wiped"
e2e_screen | grep -q "Press any key to continue" || e2e_fail "the pause prompt was wiped"
e2e_keys Space
e2e_wait_main_screen
e2e_quit
e2e_expect_sane_terminal
echo "PASS"
