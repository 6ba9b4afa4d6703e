#!/usr/bin/env bash
# The size notice: a terminal too small for the screen shows what is needed
# and the ways out.  At start-up Esc, F2, q and Ctrl+C end the program with
# status 1 and one line on standard error; a stored line count the terminal
# cannot show goes back to 25 lines with Esc, and so does a count chosen in
# the configuration editor (back to the one in use, not stored).  The notice
# fits a narrow terminal.  A line change from 50 to 25 in a 50-row terminal
# leaves no part of the old panes below the new ones.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

run_program() {
  e2e_command "clear; cd $E2E_DRIVE/HOME && $TARNVEX_BUILD/tarnvex 2>$E2E_TMP/err; echo status=\$?"
}

e2e_make_fixture_drive
e2e_start TARNVEX_DRIVES="C=$E2E_DRIVE" D="$E2E_DRIVE"

# An 80 x 23 terminal cannot show even 25 lines (24 rows would do): each
# way out ends the program with status 1 and says what it needs.
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 23
for key in Escape F2 q C-c; do
  run_program
  e2e_wait_for "Tarnvex needs a terminal of 80 x 24 cells; this one has 80 x 23."
  e2e_wait_for "Esc, F2, q or Ctrl+C: quit."
  e2e_keys "$key"
  e2e_wait_for "status=1"
  [[ $(cat "$E2E_TMP/err") == "tarnvex: needs a terminal of 80 x 24 cells; this one has 80 x 23" ]] ||
    e2e_fail "$key: standard error: $(cat "$E2E_TMP/err")"
done

# At 60 columns the notice is wrapped to the width.
e2e_tmux resize-window -t "$E2E_TARGET" -x 60 -y 24
run_program
e2e_wait_for "Esc, F2, q or Ctrl+C: quit."
e2e_screen | tr '\n' ' ' | grep -qF "Tarnvex needs a terminal of 80 x 24 cells; this one has 60 x 24." ||
  e2e_fail "notice not wrapped to 60 columns"
e2e_keys q
e2e_wait_for "status=1"

# A stored 50 in an 80 x 25 terminal: Esc goes back to 25 lines for this run.
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 25
e2e_store_lines 50
run_program
e2e_wait_for "Esc: back to 25 lines for this run."
e2e_keys Escape
e2e_wait_for "Version 2"
e2e_keys Enter
e2e_wait_for_key_bar_on 24
[[ $(e2e_stored_lines) == 50 ]] || e2e_fail "the stored count changed: $(e2e_stored_lines)"

# 43 chosen in the editor: Esc goes back to 25, and 25 stays stored.
e2e_store_lines 25
e2e_change_lines 43
e2e_wait_for "Esc: back to 25 lines for this run."
e2e_keys Escape
e2e_wait_for "Video Lines unchanged."
e2e_keys Space
e2e_wait_for "Exit Configuration?"
e2e_keys y
e2e_wait_for_key_bar_on 24
e2e_wait_for "ALPHA"
e2e_quit
[[ $(e2e_stored_lines) == 25 ]] || e2e_fail "43 stored although refused: $(e2e_stored_lines)"

# 50 rows: from 50 lines to 25, the pane that waited is drawn at 25 lines
# only; rows 22 to 25 hold the frames' bottom, the desktop, the key bar and
# the status line, nothing of the old pane.
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 50
e2e_store_lines 50
run_program
e2e_wait_for "Version 2"
e2e_keys Enter
e2e_wait_for_key_bar_on 49
e2e_change_lines 25
e2e_wait_for "Exit Configuration?"
e2e_keys y
e2e_wait_for_key_bar_on 24
e2e_wait_main_screen
e2e_screen | sed -n '22,25p' | grep -q '▓' && e2e_fail "a strip of the old pane below the new ones"
e2e_screen_line 22 | grep -qE '^╚(═)+╝╚(═)+╝╚(═)+╝' || e2e_fail "frames' bottom: $(e2e_screen_line 22)"
e2e_quit
echo "PASS"
