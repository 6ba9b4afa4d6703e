# A small fixture drive for the program's scenarios: a few directories and
# files of known sizes, and a configuration record so that no installer runs.
# Source after lib.sh; sets E2E_DRIVE.

E2E_DRIVE="$E2E_TMP/drive"

# One 65-byte path field of the configuration record.
e2e_config_field() { printf '%-65s' "$1"; }

e2e_make_fixture_drive() {
  mkdir -p "$E2E_DRIVE/DOCS/LETTERS" "$E2E_DRIVE/SRC" "$E2E_DRIVE/HOME"
  head -c 1200 /dev/zero >"$E2E_DRIVE/HOME/ALPHA.TXT"
  head -c 34 /dev/zero >"$E2E_DRIVE/HOME/BETA.TXT"
  head -c 5 /dev/zero >"$E2E_DRIVE/DOCS/NOTE.TXT"
  {
    e2e_config_field "Not Present"
    e2e_config_field "Not Present"
    e2e_config_field "Not Present"
    e2e_config_field "Not Present"
    e2e_config_field "C:\\HOME\\TARNVEX.EXE"
    printf '12-13-2026'
    # archiver version 2, 25 lines, colours 7, 1, 1, 4 (16-bit little-endian)
    printf '\002\000\031\000\007\000\001\000\001\000\004\000'
  } >"$E2E_DRIVE/HOME/TARNVEX.CFG"
  [[ $(stat -c %s "$E2E_DRIVE/HOME/TARNVEX.CFG") == 347 ]] || e2e_fail "fixture record is not 347 bytes"
}

# Starts the program in the fixture drive's HOME directory and passes the banner.
e2e_start_program() {
  e2e_start TARNVEX_DRIVES="C=$E2E_DRIVE" D="$E2E_DRIVE"
  e2e_save_modes
  e2e_command "cd $E2E_DRIVE/HOME && $TARNVEX_BUILD/tarnvex"
  e2e_pass_startup
}

# The line count stored in the fixture's TARNVEX.CFG (offset 337), and
# storing another.
e2e_stored_lines() { od -An -tu2 -j 337 -N2 "$E2E_DRIVE/HOME/TARNVEX.CFG" | tr -d ' '; }
e2e_store_lines() {
  printf "$(printf '\\%03o\\000' "$1")" |
    dd of="$E2E_DRIVE/HOME/TARNVEX.CFG" bs=1 seek=337 conv=notrunc status=none
}

# One row of the screen (1 = top).
e2e_screen_line() { e2e_screen | sed -n "$1p"; }

# Item 7 of the configuration editor (Alt+U), answered with a line count.
e2e_change_lines() {
  e2e_keys M-u
  e2e_wait_for "Video lines"
  e2e_downs 7
  e2e_keys Enter
  e2e_wait_for "No. of video lines 25/43/50, or <esc> to quit:"
  e2e_type "$1"
  e2e_keys Enter
}

# Waits until the function-key bar stands on the given row.
e2e_key_bar_on() { e2e_screen_line "$1" | grep -q '^F1 Help  F2 Quit'; }
e2e_wait_for_key_bar_on() { e2e_wait_until "the key bar stands on row $1" e2e_key_bar_on "$1"; }
