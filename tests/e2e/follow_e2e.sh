#!/usr/bin/env bash
# The panes follow the disk while the program waits for a key: another
# process makes, grows and removes files and directories, and the file pane
# and the tree show it without a key.  A marked file that stays keeps its
# mark, one that goes loses it, and the byte total follows.  Every step waits
# for the picture.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

not_on_screen() { ! e2e_screen | grep -qF -- "$1"; }
wait_gone() { e2e_wait_until "$1 has left the screen" not_on_screen "$1"; }

e2e_make_fixture_drive
e2e_start_program

# Into the file pane; ALPHA.TXT (1,200 bytes) and BETA.TXT (34) marked.
e2e_press Tab Down Enter Down Enter
e2e_wait_for "1,234 bytes selected"

# A file made in another window appears.
echo made >"$E2E_DRIVE/HOME/GAMMA.TXT"
e2e_wait_for "GAMMA.TXT"

# The marked BETA.TXT removed: its mark goes with it.
rm "$E2E_DRIVE/HOME/BETA.TXT"
wait_gone "BETA.TXT"
e2e_wait_for "1,200 bytes selected"

# The marked ALPHA.TXT grows: its size and the byte total follow, the mark stays.
head -c 100 /dev/zero >>"$E2E_DRIVE/HOME/ALPHA.TXT"
e2e_wait_for "1,300 bytes selected"
e2e_screen | grep -q 'ALPHA.TXT *1300' || e2e_fail "ALPHA.TXT does not show its new size"

# Directories made and removed appear in and leave the tree.
mkdir -p "$E2E_DRIVE/HOME/NEWDIR/INNER"
e2e_wait_for "INNER"
rmdir "$E2E_DRIVE/SRC"
wait_gone "SRC"

# The cursor stood on BETA.TXT: it went to the next file, GAMMA.TXT (5
# bytes), which Enter marks.
e2e_keys Enter
e2e_wait_for "1,305 bytes selected"
e2e_quit
e2e_expect_sane_terminal
echo "PASS"
