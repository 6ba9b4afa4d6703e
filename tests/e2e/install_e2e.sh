#!/usr/bin/env bash
# The installed program: `cmake --install` into a prefix on a small drive,
# the tarnvex command's options, and a first start by an ordinary user from
# another directory, which makes the user's own home, runs the installer
# there and finds the installed program through the home's links.
source "$(dirname "$0")/lib.sh"

drive="$E2E_TMP/drive"
prefix="$drive/opt"
user_home="$drive/user"
mkdir -p "$drive/work" "$user_home"
cmake --install "$TARNVEX_BUILD" --prefix "$prefix" >/dev/null || e2e_fail "cmake --install"
chmod 755 "$E2E_TMP" "$drive"
chown nobody "$user_home"

# Options work without a terminal and never start the program.
[[ $("$prefix/bin/tarnvex" --version) =~ ^tarnvex\ [0-9]+\.[0-9]+ ]] || e2e_fail "--version"
"$prefix/bin/tarnvex" --help | grep -q TARNVEX_DRIVES || e2e_fail "--help names the drive map"
"$prefix/bin/tarnvex" --help | grep -q 'local/share/tarnvex' || e2e_fail "--help names the home"
set +e
"$prefix/bin/tarnvex" --colour 2>"$E2E_TMP/err"
status=$?
set -e
[[ $status == 2 ]] || e2e_fail "an unknown argument exits with 2, not $status"
grep -q -- '--colour' "$E2E_TMP/err" || e2e_fail "the error names the argument"
[[ -f $prefix/share/man/man1/tarnvex.1.gz ]] || e2e_fail "man page installed"
[[ -x $prefix/lib/tarnvex/TARNVEX.EXE ]] || e2e_fail "program installed"

# First start as an ordinary user, from a directory that is not the home.
e2e_start TARNVEX_DRIVES="C=$drive"
e2e_save_modes
e2e_command "cd $drive/work && setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=$user_home $prefix/bin/tarnvex"
e2e_wait_for "Install Tarnvex?"
e2e_keys y
e2e_wait_for "Hit any key or mouse button to Continue" 30
# The home (hidden) comes first: its links lead to the installed files.
e2e_screen | grep -qF 'Tarnvex Path = C:\user\.local\share\tarnvex\TARNVEX.EXE' || e2e_fail "installer finds the installed program in the home"
e2e_screen | grep -qF 'PKUnzip Path = C:\user\.local\share\tarnvex\PKUNZIP.EXE' || e2e_fail "installer finds the installed tools in the home"
e2e_keys Enter
e2e_pass_startup
# The panes show the folder the command was started from.
e2e_screen | grep -qF 'C:\work\*.*' || e2e_fail "the panes do not open on the start folder"

home="$user_home/.local/share/tarnvex"
[[ $(stat -c '%s %U' "$home/TARNVEX.CFG") == "347 nobody" ]] || e2e_fail "the user's TARNVEX.CFG"
[[ -L $home/TARNVEX.EXE ]] || e2e_fail "the home links the installed program"
[[ ! -e $prefix/lib/tarnvex/TARNVEX.CFG ]] || e2e_fail "nothing written beside the installed files"

# The help files reach the user's home through its links.
e2e_keys F1
e2e_wait_for "Help Index"
e2e_keys Escape
e2e_wait_for "Exit help ?"
e2e_keys y
e2e_wait_main_screen

e2e_quit
e2e_expect_sane_terminal

# The second start finds the record and runs no installer; started from a
# folder outside every drive, it opens the drive's root.
e2e_command "clear; cd /; setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=$user_home $prefix/bin/tarnvex"
e2e_pass_startup
e2e_screen | grep -qF 'C:\*.*' || e2e_fail "a start outside the drives does not open the drive's root"
e2e_quit
