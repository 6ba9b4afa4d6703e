#!/usr/bin/env bash
# The program on a small fixture drive: the start-up screen, moving the focus,
# choosing a directory, marking files, the DOS command line, quitting.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
e2e_start_program

# The main screen: menu row with the clock, three titled panes, key bar.
screen=$(e2e_screen)
grep -q '^General  Program  Options  System' <<<"$screen" || e2e_fail "menu row"
grep -qE '[0-9]{2}:[0-9]{2}:[0-9]{2} Time' <<<"$screen" || e2e_fail "clock"
grep -q 'F1 Help  F2 Quit  F3 UnSelect  F4 Select  F5 Copy' <<<"$screen" || e2e_fail "key bar"
grep -q '< Drv >' <<<"$screen" || e2e_fail "drive pane title"
grep -q 'C:\\HOME\\\*\.\*' <<<"$screen" || e2e_fail "file pane title"
grep -q 'ALPHA' <<<"$screen" || e2e_fail "file list"
grep -q 'LETTERS' <<<"$screen" || e2e_fail "tree"

# Tab to the file pane and mark both files: their total shows on the last row.
e2e_press Tab Down Enter Down Enter
e2e_wait_for "1,234"

# Back to the tree (Shift+Tab), choose DOCS: the file pane lists it.
e2e_press BTab Down Down Enter
e2e_wait_for 'C:\DOCS\*.*'
e2e_wait_for 'NOTE'

# The DOS command line (Alt+C): the command runs in the current directory,
# "pause" waits, the panes are rebuilt in the directory where it ended.
e2e_keys M-c
e2e_wait_for "Enter DOS-Command:"
e2e_type 'printf made > $D/DOCS/MADE.TXT'
e2e_keys Enter
e2e_wait_for_pause
e2e_keys Space
e2e_wait_for 'C:\DOCS\*.*'
e2e_wait_for 'MADE'

# F2 and Y end the program; the terminal is usable again.
e2e_quit
e2e_expect_sane_terminal
echo "PASS"
