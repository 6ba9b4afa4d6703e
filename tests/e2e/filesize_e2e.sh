#!/usr/bin/env bash
# A copy under a file-size limit (ulimit -f): the write over the limit is
# answered like a full disk, and the program is not killed by SIGXFSZ; Abort
# then ends it with the terminal as the user had it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
head -c 400000 /dev/zero >"$E2E_DRIVE/HOME/BIG.DAT"  # twice the limit below
e2e_start TARNVEX_DRIVES="C=$E2E_DRIVE"
e2e_save_modes
e2e_command "ulimit -f 200; cd $E2E_DRIVE/HOME && $TARNVEX_BUILD/tarnvex; echo \"rc=\$?\""
e2e_wait_for "Version 2"
e2e_keys Enter
e2e_wait_main_screen
pid=$(e2e_program_pid)

# The file pane shows C:\HOME: ALPHA.TXT, BETA.TXT, BIG.DAT.  Mark BIG.DAT,
# F5, Tab into the target tree, choose SRC (line 5), confirm.
e2e_press Tab Down Down Down Enter
e2e_wait_for "400,000"
e2e_press F5
e2e_wait_for "Select Target Drive or Directory"
e2e_press Tab Down Down Down Down Down Enter
e2e_wait_for "About to copy files."
e2e_press y
e2e_wait_for "Disk full. Abort, Retry, or Ignore?"
kill -0 "$pid" 2>/dev/null || e2e_fail "the program was killed"
e2e_press a
e2e_wait_exit "$pid"
e2e_wait_for "rc="
e2e_screen | grep -q 'rc=153' && e2e_fail "ended by SIGXFSZ"
[[ $(cat "$E2E_DRIVE/HOME/BIG.DAT" | wc -c) == 400000 ]] || e2e_fail "the source changed"
e2e_expect_sane_terminal
echo "PASS"
