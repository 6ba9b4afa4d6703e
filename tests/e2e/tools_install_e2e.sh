#!/usr/bin/env bash
# The installer's search of drive C: finds the compatibility commands of the
# program's home.
source "$(dirname "$0")/lib.sh"

TOOLS_HOME="$TARNVEX_BUILD/home"

e2e_start
# Without a configuration the installer searches drive C: and finds the
# commands in the home: here a drive holding a copy of the home made of
# links to the built programs.
INSTALL_DRIVE="$E2E_TMP/install"
mkdir -p "$INSTALL_DRIVE/HOME"
for tool in PKUNZIP.EXE PKZIP.EXE ARC.EXE SCAN.EXE; do
  ln -s "$TOOLS_HOME/$tool" "$INSTALL_DRIVE/HOME/$tool"
done
ln -s "$TARNVEX_BUILD/tarnvex" "$INSTALL_DRIVE/HOME/TARNVEX.EXE"
e2e_command "cd $INSTALL_DRIVE/HOME && TARNVEX_DRIVES='C=$INSTALL_DRIVE' $TARNVEX_BUILD/tarnvex"
e2e_wait_for "Install Tarnvex?"
e2e_press y
e2e_wait_for "Hit any key or mouse button to Continue" 30
for line in 'PKUnzip Path = C:\HOME\PKUNZIP.EXE' 'PKZip Path   = C:\HOME\PKZIP.EXE' \
  'Arc Path     = C:\HOME\ARC.EXE' 'Scan Path    = C:\HOME\SCAN.EXE'; do
  e2e_screen | grep -qF "$line" || e2e_fail "installer summary lacks: $line"
done
e2e_press Space
e2e_pass_startup

e2e_quit
echo "PASS"
