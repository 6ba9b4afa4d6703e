#!/usr/bin/env bash
# The program as an ordinary user (root ignores permissions, so a run as root
# drops to nobody): a directory the user may not read is asked about with
# Abort, Retry, or Ignore, and Ignore shows it empty instead of ending the
# program; one removed while the program waits leaves the tree.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
mkdir "$E2E_DRIVE/GONE" "$E2E_DRIVE/SECRET"
head -c 7 /dev/zero >"$E2E_DRIVE/SECRET/HIDDEN.TXT"
chmod 000 "$E2E_DRIVE/SECRET"
chmod 755 "$E2E_TMP"
cp "$TARNVEX_BUILD/tarnvex" "$E2E_TMP/tarnvex"

run_as_user=()
if [[ $(id -u) == 0 ]]; then
  run_as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
fi

e2e_start TARNVEX_DRIVES="C=$E2E_DRIVE"
e2e_save_modes
e2e_command "cd $E2E_DRIVE/HOME && ${run_as_user[*]} $E2E_TMP/tarnvex"
e2e_wait_for "Reading Current Drive"
pid=$(e2e_program_pid)
[[ $(ps -o uid= -p "$pid" | tr -d ' ') != 0 ]] || e2e_fail "the program runs as root"
e2e_keys Enter
e2e_wait_main_screen
e2e_wait_for "SECRET"

# Tree lines: C:\, DOCS, LETTERS, GONE, HOME, SECRET, SRC.  SECRET (line 6)
# cannot be read: Retry asks again, Ignore shows it empty.
e2e_downs 6
e2e_keys Enter
e2e_wait_for "Permission denied. Abort, Retry, or Ignore?"
e2e_keys r
e2e_wait_reads_keys
e2e_wait_for "Permission denied. Abort, Retry, or Ignore?"
e2e_keys i
e2e_wait_for 'C:\SECRET\*.*'
e2e_wait_for "Empty"
e2e_wait_for "Disk size"
kill -0 "$pid" || e2e_fail "the program ended"

# GONE is removed by another program while the program waits: the tree
# follows the disk, so GONE leaves it and nothing is asked.  The listed
# SECRET, which the user may not read, cannot be followed: no message says
# so.  (A directory that goes in the moment it is chosen is asked about once:
# the unit tests of the drive choices.)
rmdir "$E2E_DRIVE/GONE"
e2e_wait_until "GONE has left the tree" eval '! e2e_screen | grep -q GONE'
e2e_screen | grep -q "Abort, Retry, or Ignore" && e2e_fail "asked about a directory that went"
kill -0 "$pid" || e2e_fail "the program ended"

e2e_quit
e2e_expect_sane_terminal
chmod 700 "$E2E_DRIVE/SECRET"
echo "PASS"
