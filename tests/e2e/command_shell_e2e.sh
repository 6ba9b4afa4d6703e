#!/usr/bin/env bash
# The DOS shell (Alt+H) is COMMAND.EXE on a cleared screen, its banner on the
# first line: the prompt shows the current directory, the line is edited
# with Home, Left and Up as with DOSKEY, Linux commands run, and after EXIT
# the panes show the root of the drive the shell ended on.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
second="$E2E_TMP/second"
mkdir -p "$E2E_DRIVE/GAMES" "$second/WORK"
printf 'doom\n' >"$E2E_DRIVE/GAMES/DOOM.TXT"
printf 'on d\n' >"$second/ON-D.TXT"

e2e_start TARNVEX_DRIVES="C=$E2E_DRIVE;D=$second"
e2e_save_modes
e2e_command "echo BEFORE-THE-PROGRAM; cd $E2E_DRIVE/HOME && $TARNVEX_BUILD/tarnvex"
e2e_pass_startup
e2e_keys M-h
e2e_wait_for "*** type EXIT to return ***"
e2e_wait_prompt 'C:\HOME>'
[[ $(e2e_screen_line 1) == "*** type EXIT to return ***" ]] || e2e_fail "the banner is not on the first line"
e2e_screen | grep -q "BEFORE-THE-PROGRAM" && e2e_fail "the shell did not start on a cleared screen"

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

# The shell ends on drive D: the panes show D:'s root.
e2e_type 'd:'
e2e_keys Enter
e2e_wait_prompt 'D:\>'
e2e_type 'exit'
e2e_keys Enter
e2e_wait_for 'D:\*.*'
e2e_wait_for "Drive D: Tree"
e2e_wait_for "ON-D.TXT"

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
