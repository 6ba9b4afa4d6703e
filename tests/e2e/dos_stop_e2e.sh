#!/usr/bin/env bash
# Ctrl+Z while a DOS command runs, then fg: the command's output and the
# pause prompt stay on the screen, as after any command.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
e2e_start_program
e2e_keys M-c
e2e_wait_for "Enter DOS-Command:"
e2e_type "sleep 2; echo out""put of the command"
e2e_keys Enter
sleep 0.5
e2e_keys C-z
e2e_wait_for "Stopped"
e2e_command "fg"
e2e_wait_for "Press any key to continue"
sleep 0.3
e2e_screen | grep -q "output of the command" || e2e_fail "the command's output was wiped"
e2e_screen | grep -q "Press any key to continue" || e2e_fail "the pause prompt was wiped"
e2e_keys Space
e2e_wait_for "Drive C: Tree"
e2e_quit
e2e_expect_sane_terminal
echo "PASS"
