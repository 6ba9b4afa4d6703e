#!/usr/bin/env bash
# The file commands on the fixture drive: two files copied through the target
# panes, one overwritten after the question, one deleted, a directory made
# and removed again; the disk is checked after each step.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"


e2e_make_fixture_drive
e2e_start_program
# Tree lines: C:\ 1, DOCS 2, LETTERS 3, HOME 4, SRC 5.  The file pane shows
# C:\HOME: ALPHA.TXT, BETA.TXT, TARNVEX.CFG.

# Mark ALPHA and BETA, F5, Tab into the target tree, choose SRC, confirm.
e2e_press Tab Down Enter Down Enter
e2e_wait_for "1,234"
e2e_press F5
e2e_wait_for "Select Target Drive or Directory"
e2e_press Tab
e2e_downs 5
e2e_press Enter
e2e_wait_for "About to copy files."
e2e_press y
e2e_wait_for 'C:\SRC\*.*'
cmp -s "$E2E_DRIVE/HOME/ALPHA.TXT" "$E2E_DRIVE/SRC/ALPHA.TXT" || e2e_fail "ALPHA not copied"
cmp -s "$E2E_DRIVE/HOME/BETA.TXT" "$E2E_DRIVE/SRC/BETA.TXT" || e2e_fail "BETA not copied"
ls -A "$E2E_DRIVE/SRC" | grep -q '^\.tarnvex' && e2e_fail "temporary file left"

# The file pane now shows C:\SRC.  Change SRC\ALPHA.TXT, copy it back over
# HOME\ALPHA.TXT: the overwrite question comes first.
printf 'changed' >"$E2E_DRIVE/SRC/ALPHA.TXT"
e2e_press Down Enter F5
e2e_wait_for "Select Target Drive or Directory"
e2e_press Tab
e2e_downs 4
e2e_press Enter
e2e_wait_for "Overwrite Existing File"
e2e_press y
e2e_wait_for "About to copy files."
e2e_press y
e2e_wait_for 'C:\HOME\*.*'
[[ $(cat "$E2E_DRIVE/HOME/ALPHA.TXT") == changed ]] || e2e_fail "ALPHA not overwritten"

# Delete BETA (line 2 of C:\HOME).
e2e_press Down Down Enter F6
e2e_wait_for "About to Delete File(s)"
e2e_press y
e2e_wait_until "BETA is deleted" test ! -e "$E2E_DRIVE/HOME/BETA.TXT"
e2e_wait_for 'C:\HOME\*.*'
[[ -e $E2E_DRIVE/HOME/ALPHA.TXT ]] || e2e_fail "ALPHA deleted too"

# F8: make NEWDIR in C:\.
e2e_press F8
e2e_wait_for "Select Target Drive or Directory"
e2e_press Tab Down Enter
e2e_wait_for "Enter the directory name"
e2e_type NEWDIR
e2e_press Enter
e2e_wait_for "NEWDIR"
[[ -d $E2E_DRIVE/NEWDIR ]] || e2e_fail "NEWDIR not made"

# F7: remove it again (tree line 5 now).
e2e_press F7
e2e_wait_for "Select Target Drive or Directory"
e2e_press Tab
e2e_downs 5
e2e_press Enter
e2e_wait_for "Delete Directory?"
e2e_press y
e2e_wait_until "NEWDIR is removed" test ! -e "$E2E_DRIVE/NEWDIR"

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
