#!/usr/bin/env bash
# The DOS command line (Alt+C) runs COMMAND.EXE: DIR lists the directory,
# TYPE shows a file, an alias reaches a Linux command as the host file, and a
# Linux command line with a pipe still works.  Each command starts on a
# cleared screen (what stood there goes up into the scrollback), and
# afterwards the panes show the root of the drive where it ended: after
# CD \GAMES C:\, after D: D:\.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
second="$E2E_TMP/second"
mkdir -p "$E2E_DRIVE/GAMES" "$second/WORK"
printf 'doom\n' >"$E2E_DRIVE/GAMES/DOOM.TXT"
printf 'quarterly figures\n' >"$E2E_DRIVE/DOCS/Quarterly report 2026.txt"
printf 'on d\n' >"$second/ON-D.TXT"

e2e_start TARNVEX_DRIVES="C=$E2E_DRIVE;D=$second"
e2e_save_modes
e2e_command "cd $E2E_DRIVE/HOME && $TARNVEX_BUILD/tarnvex"
e2e_pass_startup

# One DOS command: its output, then the pause line; then the panes again.
dos_command() {
  e2e_keys M-c
  e2e_wait_for "Enter DOS-Command:"
  # The prompt offers the last command: Ctrl+Y empties the field first.
  e2e_keys C-y
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_for_pause
}

dos_command 'DIR'
e2e_wait_for " Directory of C:\\HOME"
e2e_wait_for "TARNVEX  CFG           347"
e2e_wait_for "file(s)"
e2e_keys Space
e2e_wait_main_screen
e2e_wait_for 'C:\*.*'

# CD \GAMES at the command line, on a cleared screen: DIR's listing is in the
# scrollback only.  The rebuilt panes show C:\, and the next command starts
# there.
dos_command 'CD \GAMES'
e2e_screen | grep -qF "Directory of" && e2e_fail "the last command's output stands beside this one's"
e2e_tmux capture-pane -t "$E2E_TARGET" -p -S - | grep -qF " Directory of C:\\HOME" ||
  e2e_fail "the last command's output is not in the scrollback"
e2e_keys Space
e2e_wait_for 'C:\*.*'
e2e_screen | grep -q "DOOM.TXT" && e2e_fail "the panes show C:\\GAMES after CD \\GAMES"

dos_command 'type games\doom.txt'
e2e_wait_for "doom"
e2e_keys Space
e2e_wait_for 'C:\*.*'

# An alias and a DOS path reach a Linux command as the host files.
dos_command 'cat C:\DOCS\QU7A1C~1.TXT | tr a-z A-Z'
e2e_wait_for "QUARTERLY FIGURES"
e2e_keys Space
e2e_wait_for 'C:\*.*'

dos_command 'nosuchcommand'
e2e_wait_for "Bad command or file name"
e2e_keys Space
e2e_wait_for 'C:\*.*'

# A drive change is followed: the panes show the root of D:.
dos_command 'D:'
e2e_keys Space
e2e_wait_for 'D:\*.*'
e2e_wait_for "Drive D: Tree"
e2e_wait_for "ON-D.TXT"

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
