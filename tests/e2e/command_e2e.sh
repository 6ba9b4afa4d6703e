#!/usr/bin/env bash
# The DOS command line (Alt+C) runs COMMAND.EXE: DIR lists the directory, CD
# changes the directory the panes show afterwards, TYPE shows a file, an
# alias reaches a Linux command as the host file, and a Linux command line
# with a pipe still works.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
mkdir -p "$E2E_DRIVE/GAMES"
printf 'doom\n' >"$E2E_DRIVE/GAMES/DOOM.TXT"
printf 'quarterly figures\n' >"$E2E_DRIVE/DOCS/Quarterly report 2026.txt"

e2e_start_program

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
e2e_wait_for 'C:\HOME\*.*'

# CD \GAMES at the command line: the rebuilt panes show C:\GAMES.
dos_command 'CD \GAMES'
e2e_keys Space
e2e_wait_for 'C:\GAMES\*.*'
e2e_wait_for "DOOM.TXT"

dos_command 'type doom.txt'
e2e_wait_for "doom"
e2e_keys Space
e2e_wait_for 'C:\GAMES\*.*'

# An alias and a DOS path reach a Linux command as the host files.
dos_command 'cat C:\DOCS\QU7A1C~1.TXT | tr a-z A-Z'
e2e_wait_for "QUARTERLY FIGURES"
e2e_keys Space
e2e_wait_for 'C:\GAMES\*.*'

dos_command 'nosuchcommand'
e2e_wait_for "Bad command or file name"
e2e_keys Space
e2e_wait_for 'C:\GAMES\*.*'

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
