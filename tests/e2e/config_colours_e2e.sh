#!/usr/bin/env bash
# The colour scheme changed through the configuration editor: the screen
# takes the new colours at once, the record keeps them, and the next start
# draws in them.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
e2e_start_program

# The menu titles with their colours, as tmux reports them (the clock is
# left out: it is drawn at the next second).
menu_row() { e2e_screen_colours | head -n 1 | sed 's/System.*/System/'; }
stored_word() { od -An -tu2 -j "$1" -N2 "$E2E_DRIVE/HOME/TARNVEX.CFG" | tr -d ' '; }

before=$(menu_row)

# Alt+U: the editor's list; item 8 is the colour scheme.
e2e_keys M-u
e2e_wait_for "Color Scheme"
e2e_downs 8
e2e_keys Enter
e2e_wait_for "Background   Window    Cursor"
# Down on the Text column: white text becomes black; Enter keeps it.
e2e_press Down Enter
e2e_wait_for "Exit Configuration?"
e2e_keys y
e2e_wait_main_screen

changed=$(menu_row)
[[ $changed != "$before" ]] || e2e_fail "the menu row kept its old colours"
[[ $(stored_word 339) == 0 ]] || e2e_fail "text colour not stored as black: $(stored_word 339)"
[[ $(stat -c %s "$E2E_DRIVE/HOME/TARNVEX.CFG") == 347 ]] || e2e_fail "record not 347 bytes"

# Quit and start again: the new colours come from the record.
e2e_quit
e2e_command "clear; $TARNVEX_BUILD/tarnvex"
e2e_pass_startup
[[ $(menu_row) == "$changed" ]] || e2e_fail "the next start does not draw in the new colours"

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
