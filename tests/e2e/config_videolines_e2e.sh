#!/usr/bin/env bash
# Video lines through the configuration editor: 43 lines in an 80 x 43
# terminal and back to 25 with nothing left below; in a terminal too small
# for 43 lines the notice stands until the terminal is made larger.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

stored_lines() { od -An -tu2 -j 337 -N2 "$E2E_DRIVE/HOME/TARNVEX.CFG" | tr -d ' '; }
screen_line() { e2e_screen | sed -n "$1p"; }

# Item 7 of the editor (Alt+U), answered with the number of lines.
change_lines() {
  e2e_keys M-u
  e2e_wait_for "Video lines"
  for _ in 1 2 3 4 5 6 7; do
    e2e_keys Down
    sleep 0.1
  done
  e2e_keys Enter
  e2e_wait_for "No. of video lines 25/43/50, or <esc> to quit:"
  e2e_type "$1"
  e2e_keys Enter
}

# Waits until the function-key bar stands on the given row.
wait_for_key_bar_on() {
  local row=$1 deadline=$((SECONDS + 10))
  until screen_line "$row" | grep -q '^F1 Help  F2 Quit'; do
    ((SECONDS < deadline)) || e2e_fail "key bar not on row $row"
    sleep 0.05
  done
}

e2e_make_fixture_drive
e2e_start_program
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 43
wait_for_key_bar_on 24

change_lines 43
e2e_wait_for "Exit Configuration?"
e2e_keys y
wait_for_key_bar_on 42
[[ $(stored_lines) == 43 ]] || e2e_fail "43 lines not stored: $(stored_lines)"
e2e_screen | grep -q 'ALPHA' || e2e_fail "file pane not drawn at 43 lines"

change_lines 25
e2e_wait_for "Exit Configuration?"
e2e_keys y
wait_for_key_bar_on 24
[[ $(stored_lines) == 25 ]] || e2e_fail "25 lines not stored: $(stored_lines)"
sleep 0.3
below=$(e2e_screen | sed -n '26,43p' | tr -d ' \n')
[[ -z $below ]] || e2e_fail "rows below the 25-line screen are not blank: $below"

# A terminal of 25 rows cannot show 43 lines: the notice stands until the
# terminal is large enough, then the whole screen comes.
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 25
wait_for_key_bar_on 24
change_lines 43
e2e_wait_for "needs a terminal of 80 x 43"
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 43
e2e_wait_for "Exit Configuration?"
e2e_keys y
wait_for_key_bar_on 42

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
