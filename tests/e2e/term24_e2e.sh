#!/usr/bin/env bash
# An 80 x 24 terminal runs the whole program: the shaded row between the
# panes' frames and the function-key bar is left out, nothing else.  Every
# menu, a dialog, the help viewer and the calendar are shown whole, and a
# click on the key bar's row reaches the key bar.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

# The status line shows the disk again (a menu shows its help text there).
status_line_back() {
  e2e_screen_line 24 | grep -q '^Disk size' && ! e2e_screen | grep -qF "dos-Command line"
}
gone() { ! e2e_screen | grep -qF -- "$1"; }
# Lower sheet k shows the day as its month's last (blanks up to the frame).
sheet_shows_day() { lower_sheet "$1" | grep -qE " $2 +║\$"; }

# Columns of lower calendar sheet k (0 to 2) on rows 13 to 24.
lower_sheet() {
  local LC_ALL=C.UTF-8 line
  while IFS= read -r line; do
    echo "${line:$((4 + 24 * $1)):24}"
  done < <(e2e_screen | sed -n 13,24p)
}

e2e_make_fixture_drive
cp "$TARNVEX_BUILD/home/TARNVEX.NDX" "$TARNVEX_BUILD/home/TARNVEX.HLP" "$E2E_DRIVE/HOME/"
e2e_start TARNVEX_DRIVES="C=$E2E_DRIVE"
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 24
e2e_save_modes
e2e_command "cd $E2E_DRIVE/HOME && $TARNVEX_BUILD/tarnvex"
e2e_pass_startup

# The frames' bottom on row 22, the key bar on 23, the status line on 24.
e2e_screen_line 22 | grep -qE '^╚(═)+╝╚(═)+╝╚(═)+╝' || e2e_fail "frames' bottom: $(e2e_screen_line 22)"
e2e_key_bar_on 23 || e2e_fail "key bar: $(e2e_screen_line 23)"
status_line_back || e2e_fail "status line: $(e2e_screen_line 24)"

# Every menu: F10 takes the bar, Down opens the first pull-down, Right the next.
e2e_press F10 Down
e2e_wait_for "cAlendar"
for item in "<pkunZip>" "edit configUration" "dos-Command line"; do
  e2e_keys Right
  e2e_wait_for "$item"
done
e2e_keys Escape
e2e_wait_until "the menus are closed" status_line_back

# A dialog, then the quit question by a click on "F2 Quit" on row 23.
e2e_keys M-c
e2e_wait_for "Enter DOS-Command:"
e2e_keys Escape
e2e_wait_until "the prompt has gone" gone "Enter DOS-Command:"
e2e_type $'\e[<0;12;23M\e[<0;12;23m'
e2e_wait_for "Would you like to Quit ?"
e2e_keys n
e2e_wait_until "the question has gone" gone "Would you like to Quit"

# The help viewer: a page of 22 lines on rows 1 to 22, its status on row 23.
e2e_keys F1
e2e_wait_for "< Help Index >"
e2e_press Down Down Enter
e2e_wait_for "First page of text. Select PgDn or <esc>"
e2e_screen_line 23 | grep -qF "First page of text" || e2e_fail "help status: $(e2e_screen_line 23)"
page=$(e2e_screen | sed -n 1,22p | sed 's/ *$//')
[[ $page == "$(sed -n 2,23p "$TARNVEX_SOURCE/help/topics/2-menus.txt" | sed 's/ *$//')" ]] ||
  e2e_fail "the help page does not show the topic's 22 lines"
e2e_keys Escape
e2e_wait_for "Exit help ?"
e2e_keys y
e2e_wait_until "help has ended" e2e_main_screen_up

# The calendar: the six sheets with every week; the lower sheets show the
# last day of their months (the sixth week, where a month has one, too).
e2e_keys M-a
e2e_wait_for "Mo Tu We Th Fr Sa Su"
for k in 0 1 2; do
  first=$(date -d "$(date +%Y-%m-01) +$((k + 2)) month" +%Y-%m-01)
  last=$(date -d "$first +1 month -1 day" +%-d)
  e2e_wait_until "the sheet of $first shows its last day $last" sheet_shows_day "$k" "$last"
done
e2e_keys Space
e2e_wait_until "the calendar has closed" e2e_main_screen_up

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
