#!/usr/bin/env bash
# Everyday disk failures as an ordinary user (a run as root drops to nobody):
# a read-only file in a deletion is asked about and Retry deletes it once it
# is writable; F7 on a directory holding a subdirectory or only a hidden file
# says so and deletes nothing; Ignore at a read-only file goes on and the
# program keeps running; Esc at the new-name prompt of F8 makes nothing.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

alive() { kill -0 "$pid" || e2e_fail "the program ended"; }

e2e_make_fixture_drive
mkdir "$E2E_DRIVE/HID"
printf 's' >"$E2E_DRIVE/HID/.secret"
printf 'r' >"$E2E_DRIVE/SRC/KEEP.TXT"
chmod 444 "$E2E_DRIVE/HOME/ALPHA.TXT" "$E2E_DRIVE/SRC/KEEP.TXT"
cp "$TARNVEX_BUILD/tarnvex" "$E2E_TMP/tarnvex"
chmod 755 "$E2E_TMP"

run_as_user=()
if [[ $(id -u) == 0 ]]; then
  chown -R nobody "$E2E_DRIVE"
  run_as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
fi

e2e_start TARNVEX_DRIVES="C=$E2E_DRIVE"
e2e_save_modes
e2e_command "cd $E2E_DRIVE/HOME && ${run_as_user[*]} $E2E_TMP/tarnvex"
e2e_wait_for "Version 2"
pid=$(e2e_program_pid)
[[ $(ps -o uid= -p "$pid" | tr -d ' ') != 0 ]] || e2e_fail "the program runs as root"
e2e_keys Enter
e2e_wait_main_screen
# Tree lines: C:\ 1, DOCS 2, LETTERS 3, HID 4, HOME 5, SRC 6.  The file pane
# shows C:\HOME: ALPHA.TXT (read-only), BETA.TXT, TARNVEX.CFG.

# F6 on ALPHA and BETA: ALPHA is asked about; Retry once it is writable.
e2e_press Tab Down Enter Down Enter F6
e2e_wait_for "About to Delete File(s)"
e2e_press y
e2e_wait_for "Path/File access error. Abort, Retry, or Ignore?"
alive
chmod 644 "$E2E_DRIVE/HOME/ALPHA.TXT"
e2e_keys r
e2e_wait_for "Disk size"
e2e_wait_reads_keys
[[ -e $E2E_DRIVE/HOME/ALPHA.TXT ]] && e2e_fail "ALPHA not deleted on Retry"
[[ -e $E2E_DRIVE/HOME/BETA.TXT ]] && e2e_fail "BETA not deleted"
alive

# F7 on DOCS (a subdirectory) and on HID (only a hidden file): a message,
# no question, nothing deleted.
for line in 2 4; do
  e2e_press F7
  e2e_wait_for "Select Target Drive or Directory"
  e2e_press Tab
  e2e_downs "$line"
  e2e_press Enter
  e2e_wait_for "It holds subdirectories or hidden files"
  e2e_screen | grep -q "Delete file(s)?" && e2e_fail "asked to delete files"
  e2e_keys Space
  e2e_wait_main_screen
  alive
done
[[ -e $E2E_DRIVE/DOCS/NOTE.TXT ]] || e2e_fail "DOCS\\NOTE.TXT deleted"
[[ -e $E2E_DRIVE/HID/.secret ]] || e2e_fail "HID\\.secret deleted"

# F7 on SRC, which holds a read-only file: Ignore at the file, then Ignore
# at the removal that it prevents; the program goes on.
e2e_press F7
e2e_wait_for "Select Target Drive or Directory"
e2e_press Tab
e2e_downs 6
e2e_press Enter
e2e_wait_for "Delete file(s)?"
e2e_press y
e2e_wait_for "Path/File access error. Abort, Retry, or Ignore?"
e2e_keys i
e2e_wait_for "Delete Directory?"
e2e_press y
e2e_wait_for "Path/File access error. Abort, Retry, or Ignore?"
e2e_keys i
e2e_wait_for "Disk size"
[[ -e $E2E_DRIVE/SRC/KEEP.TXT ]] || e2e_fail "the read-only file was deleted"
alive

# F8 with a name that exists, then Esc at the new-name prompt.
e2e_press F8
e2e_wait_for "Select Target Drive or Directory"
e2e_press Tab Down Enter
e2e_wait_for "Enter the directory name"
e2e_type HOME
e2e_press Enter
e2e_wait_for "Duplicate directory or filename"
e2e_keys Space
e2e_wait_for "Enter the directory name"
e2e_type NE
e2e_keys Escape
e2e_wait_main_screen
e2e_screen | grep -q "Enter the directory name" && e2e_fail "asked again after Esc"
[[ -e $E2E_DRIVE/NE ]] && e2e_fail "a directory was made"
alive

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
