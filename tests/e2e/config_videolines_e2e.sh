#!/usr/bin/env bash
# Video lines through the configuration editor: 43 lines in an 80 x 43
# terminal and back to 25 with nothing left below; in a terminal too small
# for 43 lines the notice stands until the terminal is made larger.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
e2e_start_program
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 43
e2e_wait_for_key_bar_on 24

e2e_change_lines 43
e2e_wait_for "Exit Configuration?"
e2e_keys y
e2e_wait_for_key_bar_on 42
[[ $(e2e_stored_lines) == 43 ]] || e2e_fail "43 lines not stored: $(e2e_stored_lines)"
e2e_screen | grep -q 'ALPHA' || e2e_fail "file pane not drawn at 43 lines"

e2e_change_lines 25
e2e_wait_for "Exit Configuration?"
e2e_keys y
e2e_wait_for_key_bar_on 24
[[ $(e2e_stored_lines) == 25 ]] || e2e_fail "25 lines not stored: $(e2e_stored_lines)"
e2e_wait_main_screen
below=$(e2e_screen | sed -n '26,43p' | tr -d ' \n')
[[ -z $below ]] || e2e_fail "rows below the 25-line screen are not blank: $below"

# A terminal of 25 rows cannot show 43 lines: the notice stands until the
# terminal is large enough, then the whole screen comes.
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 25
e2e_wait_for_key_bar_on 24
e2e_change_lines 43
e2e_wait_for "needs a terminal of 80 x 42"
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 43
e2e_wait_for "Exit Configuration?"
e2e_keys y
e2e_wait_for_key_bar_on 42

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
