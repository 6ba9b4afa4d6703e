#!/usr/bin/env bash
# The help viewer in a real terminal: F1 shows the index, a topic is read page
# by page, Esc asks "Exit help ?", Yes leaves the screen as it was.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
# The help files the build laid out, under lower-case names: they are found
# whatever their case.
cp "$TARNVEX_BUILD/home/TARNVEX.NDX" "$E2E_DRIVE/HOME/tarnvex.ndx"
cp "$TARNVEX_BUILD/home/TARNVEX.HLP" "$E2E_DRIVE/HOME/tarnvex.hlp"
e2e_start_program

# The main screen without the clock row, to compare after help.
before=$(e2e_screen | sed 1d)

e2e_keys F1
e2e_wait_for "< Help Index >"
e2e_wait_for "Setup and drives"

# The second topic, Menus: its first page of 22 lines.
e2e_press Down Down Enter
e2e_wait_for "First page of text. Select PgDn or <esc>"
e2e_screen | sed -n 1p | grep -q '^THE MENUS' || e2e_fail "first line of the topic"

e2e_keys NPage
e2e_wait_for "PgDn/PgUp to continue, esc to quit"
# Page 2 holds lines 23 to 44 of the topic (lines 24 to 45 of its source,
# whose first line is the title).
page2=$(e2e_screen | sed -n 1,22p | sed 's/ *$//')
[[ $page2 == "$(sed -n 24,45p "$TARNVEX_SOURCE/help/topics/2-menus.txt" | sed 's/ *$//')" ]] ||
  e2e_fail "page 2 shows lines 23 to 44"

e2e_keys PPage
e2e_wait_for "First page of text. Select PgDn or <esc>"
e2e_screen | sed -n 1p | grep -q '^THE MENUS' || e2e_fail "back on the first page"

# Esc while reading asks; Yes ends help and the main screen is back.
e2e_keys Escape
e2e_wait_for "Exit help ?"
e2e_keys y
e2e_wait_main_screen
after=$(e2e_screen | sed 1d)
[[ $before == "$after" ]] || {
  diff <(echo "$before") <(echo "$after") >&2 || true
  e2e_fail "the screen after help differs from the one before"
}

# The program still answers: F2 and Y end it.
e2e_quit
e2e_expect_sane_terminal
echo "PASS"
