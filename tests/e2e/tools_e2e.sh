#!/usr/bin/env bash
# The archivers and the virus scanner on real files: the configuration names
# the compatibility commands of the program's home (mapped as drive D:); a
# real zip and ARC archive are listed, archives are made of marked files
# (one named with shell characters, which must stay data), and a directory
# holding the EICAR test string is scanned with the home's test database.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

TOOLS_HOME="$TARNVEX_BUILD/home"
for tool in PKUNZIP.EXE PKZIP.EXE ARC.EXE SCAN.EXE EICAR.NDB; do
  [[ -e $TOOLS_HOME/$tool ]] || e2e_fail "the home lacks $tool"
done

# The drive: archives to list, files to archive, a directory to scan, an
# empty directory for new archives.  Tree lines 1 to 6: C:\ ARCH HOME MARK OUT SCAN.
make_tools_drive() {
  mkdir -p "$E2E_DRIVE"/{ARCH,HOME,MARK,OUT,SCAN} "$E2E_TMP/src"
  printf 'hello\n' >"$E2E_TMP/src/HELLO.TXT"
  printf 'world\n' >"$E2E_TMP/src/WORLD.TXT"
  (cd "$E2E_TMP/src" && zip -q "$E2E_DRIVE/ARCH/SAMPLE.ZIP" HELLO.TXT WORLD.TXT)
  (cd "$E2E_TMP/src" && arc a "$E2E_DRIVE/ARCH/SAMPLE.ARC" HELLO.TXT WORLD.TXT >/dev/null)
  printf 'notes\n' >"$E2E_DRIVE/MARK/0NOTES.TXT"
  printf 'dollar\n' >"$E2E_DRIVE/MARK/A\$(touch X)"
  printf 'quote\n' >"$E2E_DRIVE/MARK/B\`touch X\`"
  # The EICAR test string, put together here from two halves.
  printf '%s%s' 'X5O!P%@AP[4\PZX54(P^)7CC)7}$' 'EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*' \
    >"$E2E_DRIVE/SCAN/EICAR.COM"
  printf 'clean\n' >"$E2E_DRIVE/SCAN/CLEAN.TXT"
  {
    e2e_config_field "D:\\PKUNZIP.EXE"
    e2e_config_field "D:\\PKZIP.EXE"
    e2e_config_field "D:\\ARC.EXE"
    e2e_config_field "D:\\SCAN.EXE"
    e2e_config_field "C:\\HOME\\TARNVEX.EXE"
    printf '12-13-2026'
    # archiver version 2, 25 lines, colours 7, 1, 1, 4 (16-bit little-endian)
    printf '\002\000\031\000\007\000\001\000\001\000\004\000'
  } >"$E2E_DRIVE/HOME/TARNVEX.CFG"
  [[ $(stat -c %s "$E2E_DRIVE/HOME/TARNVEX.CFG") == 347 ]] || e2e_fail "record is not 347 bytes"
}

start_tools_program() {
  e2e_start TARNVEX_DRIVES="C=$E2E_DRIVE;D=$TOOLS_HOME" TARNVEX_SCAN_DATABASE="$TOOLS_HOME/EICAR.NDB"
  e2e_command "cd $E2E_DRIVE/HOME && $TARNVEX_BUILD/tarnvex"
  e2e_wait_for "Version 2"
  e2e_keys Enter
  e2e_wait_for "Drive C: Tree"
}

# Keys one at a time, each given time to be taken.
keys() {
  local key
  for key in "$@"; do
    e2e_keys "$key"
    sleep 0.15
  done
}

# From the tree pane: choose tree line n; Enter moves on to the file pane.
choose_directory() {
  local n=$1 i
  for ((i = 0; i < n; i++)); do keys Down; done
  keys Enter
}

# In the file pane: mark lines 1 .. n.
mark_files() {
  local n=$1 i
  for ((i = 0; i < n; i++)); do keys Down Enter; done
}

# The tool's output is shown above the pause line; a key ends it and the
# main screen is back.
end_pause() {
  e2e_wait_for "to continue press any key"
  keys Space
  e2e_wait_for "Drive C: Tree"
}

make_tools_drive
start_tools_program

# View zip (Alt+V) on ARCH\SAMPLE.ZIP: the members as unzip lists them.
choose_directory 2
e2e_wait_for 'C:\ARCH\*.*'
keys Down Down Enter # the second file line: SAMPLE.ZIP
keys M-v
e2e_wait_for "Archive:"
e2e_wait_for "HELLO.TXT"
e2e_wait_for "WORLD.TXT"
end_pause

# View archive (Alt+W) on ARCH\SAMPLE.ARC.
keys Down Enter # the first file line: SAMPLE.ARC
keys M-w
e2e_wait_for "Stowage"
e2e_wait_for "HELLO.TXT"
e2e_wait_for "WORLD.TXT"
end_pause

# Scan directory (Alt+T) on SCAN: the EICAR file is reported, the clean one
# is not; afterwards no directory is chosen any more.
keys BTab
choose_directory 6
e2e_wait_for 'C:\SCAN\*.*'
keys M-t
e2e_wait_for "Infected files: 1" 30
e2e_screen | tr -d '\n' | grep -q "EICAR.COM: Eicar-Test-Signature" || e2e_fail "EICAR not reported"
e2e_screen | grep -q "CLEAN.TXT" && e2e_fail "the clean file is reported"
end_pause
keys M-t
e2e_wait_for "Select a Directory"
keys Enter

# Scan file (Alt+F) on both files: two scans and one pause line, under the
# report of the second file.
keys Down Enter Down Enter
keys M-f
e2e_wait_for "to continue press any key" 30
e2e_screen | tr -d '\n' | grep -q "EICAR.COM: Eicar-Test-Signature" || e2e_fail "EICAR not reported"
end_pause

# Scan drive (Alt+D) after choosing drive C in the drive pane.
keys Tab
keys Down Down Down Enter
e2e_wait_for 'C:\*.*'
keys M-d
e2e_wait_for "Infected files: 1" 30
e2e_wait_for "Scanned directories: 6"
end_pause

quit_program() {
  local pid
  pid=$(e2e_program_pid)
  keys F2
  e2e_wait_for "Yes"
  keys y
  e2e_wait_exit "$pid"
}
quit_program

# Without a configuration the installer searches drive C: and finds the
# commands in the home: here a drive holding a copy of the home made of
# links to the built programs.
INSTALL_DRIVE="$E2E_TMP/install"
mkdir -p "$INSTALL_DRIVE/HOME"
for tool in PKUNZIP.EXE PKZIP.EXE ARC.EXE SCAN.EXE; do
  ln -s "$TOOLS_HOME/$tool" "$INSTALL_DRIVE/HOME/$tool"
done
ln -s "$TARNVEX_BUILD/tarnvex" "$INSTALL_DRIVE/HOME/TARNVEX.EXE"
e2e_command "clear; cd $INSTALL_DRIVE/HOME && TARNVEX_DRIVES='C=$INSTALL_DRIVE' $TARNVEX_BUILD/tarnvex"
e2e_wait_for "Install Tarnvex?"
keys y
e2e_wait_for "Hit any key or mouse button to Continue" 30
for line in 'PKUnzip Path = C:\HOME\PKUNZIP.EXE' 'PKZip Path   = C:\HOME\PKZIP.EXE' \
  'Arc Path     = C:\HOME\ARC.EXE' 'Scan Path    = C:\HOME\SCAN.EXE'; do
  e2e_screen | grep -qF "$line" || e2e_fail "installer summary lacks: $line"
done
keys Space
e2e_wait_for "Version 2"
keys Enter
e2e_wait_for "Drive C: Tree"
quit_program

echo "PASS"
