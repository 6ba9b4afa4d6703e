#!/usr/bin/env bash
# The DOS shell (Alt+H) is COMMAND.EXE: the prompt shows the current
# directory, the line is edited with Home, Left and Up as with DOSKEY, Linux
# commands run, and after CD and EXIT the panes show the directory the shell
# ended in.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
mkdir -p "$E2E_DRIVE/GAMES"
printf 'doom\n' >"$E2E_DRIVE/GAMES/DOOM.TXT"

e2e_start_program
e2e_keys M-h
e2e_wait_for "*** type EXIT to return ***"
e2e_wait_for 'C:\HOME>'

e2e_type 'dir /w'
e2e_keys Enter
e2e_wait_for "TARNVEX.CFG"

# "D \GAMES", then Home and the missing C: the line is CD \GAMES.
e2e_type 'D \GAMES'
e2e_press Home
e2e_type 'C'
e2e_keys Enter
e2e_wait_for 'C:\GAMES>'

e2e_type 'printf "from-linux-%s\\n" $((6*7)) | tr a-z A-Z'
e2e_keys Enter
e2e_wait_for "FROM-LINUX-42"

# Up twice recalls the CD line; Esc empties a line.
e2e_type 'junk'
e2e_keys Escape
e2e_press Up Up
e2e_wait_for 'C:\GAMES>CD \GAMES'
e2e_keys Enter

e2e_type 'exit'
e2e_keys Enter
e2e_wait_for 'C:\GAMES\*.*'
e2e_wait_for "DOOM.TXT"

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
