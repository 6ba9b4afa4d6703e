#!/usr/bin/env bash
# The archivers and the virus scanner on real files: the configuration names
# the compatibility commands of the program's home (mapped as drive D:); a
# real zip and ARC archive are listed and extracted, archives are made of
# marked files (named with shell characters too, which must stay data), and a
# directory, files and the drive holding the EICAR test string are scanned
# with the home's test database.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

TOOLS_HOME="$TARNVEX_BUILD/home"
for tool in PKUNZIP.EXE PKZIP.EXE ARC.EXE SCAN.EXE EICAR.NDB; do
  [[ -e $TOOLS_HOME/$tool ]] || e2e_fail "the home lacks $tool"
done

# The drive: archives to list, files to archive, a directory to scan, empty
# directories for new archives and for extraction.  Tree lines 1 to 8:
# C:\ ARCH HOME MARK OUT SCAN UNARC UNZIP.
make_tools_drive() {
  mkdir -p "$E2E_DRIVE"/{ARCH,HOME,MARK,OUT,SCAN,UNARC,UNZIP} "$E2E_TMP/src"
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
  e2e_save_modes
  e2e_command "cd $E2E_DRIVE/HOME && $TARNVEX_BUILD/tarnvex"
  e2e_pass_startup
}


# In the tree pane: choose tree line n (Down, then Up to line 1 wherever the
# list stood); Enter moves on to the file pane.
choose_directory() {
  local n=$1 i
  e2e_press Down
  for ((i = 0; i < 8; i++)); do e2e_keys Up; done
  for ((i = 1; i < n; i++)); do e2e_press Down; done
  e2e_press Enter
}

# In the file pane: mark lines 1 .. n.
mark_files() {
  local n=$1 i
  for ((i = 0; i < n; i++)); do e2e_press Down Enter; done
}

# The tool's output is shown above the pause line; a key ends it and the
# main screen is back.
end_pause() {
  e2e_wait_for "to continue press any key"
  e2e_press Space
  e2e_wait_main_screen
}

make_tools_drive
start_tools_program

# View zip (Alt+V) on ARCH\SAMPLE.ZIP: the members as unzip lists them.
choose_directory 2
e2e_wait_for 'C:\ARCH\*.*'
e2e_press Down Down Enter # the second file line: SAMPLE.ZIP
e2e_press M-v
e2e_wait_for "Archive:"
e2e_wait_for "HELLO.TXT"
e2e_wait_for "WORLD.TXT"
end_pause
e2e_screen | sed -n 3p | grep -qF '< C:\ARCH\*.* >' || e2e_fail "file pane title after view zip"

# View archive (Alt+W) on ARCH\SAMPLE.ARC.
e2e_press Down Enter # the first file line: SAMPLE.ARC
e2e_press M-w
e2e_wait_for "Stowage"
e2e_wait_for "HELLO.TXT"
e2e_wait_for "WORLD.TXT"
end_pause

# Scan directory (Alt+T) on SCAN: the EICAR file is reported, the clean one
# is not; afterwards no directory is chosen any more.
e2e_press BTab
choose_directory 6
e2e_wait_for 'C:\SCAN\*.*'
e2e_press M-t
e2e_wait_for "Infected files: 1" 30
e2e_screen | tr -d '\n' | grep -q "EICAR.COM: Eicar-Test-Signature" || e2e_fail "EICAR not reported"
e2e_screen | grep -q "CLEAN.TXT" && e2e_fail "the clean file is reported"
# The mouse moved along the report at the pause line erases none of it.
report=$(e2e_screen | grep -n "Infected files: 1" | cut -d: -f1)
for x in $(seq 1 20); do e2e_type $'\e'"[<35;$x;${report}M"; done
e2e_wait_reads_keys
e2e_screen | grep -q "^Infected files: 1" || e2e_fail "the pointer erased the scanner's output"
end_pause
e2e_press M-t
e2e_wait_for "Select a Directory"
e2e_press Enter

# Scan file (Alt+F) on both files: two scans and one pause line, under the
# report of the second file.
e2e_press Down Enter Down Enter
e2e_press M-f
e2e_wait_for "to continue press any key" 30
e2e_screen | tr -d '\n' | grep -q "EICAR.COM: Eicar-Test-Signature" || e2e_fail "EICAR not reported"
end_pause

# Scan drive (Alt+D) after choosing drive C in the drive pane.
e2e_press Tab
e2e_press Down Down Down Enter
e2e_wait_for 'C:\*.*'
e2e_press M-d
e2e_wait_for "Infected files: 1" 30
e2e_wait_for "Scanned directories: 8"
end_pause

# Pkzip (Alt+K) of two marked files of MARK, one named with shell characters,
# into C:\OUT under the proposed name.  The tree pane (where drive C led)
# runs again.
choose_directory 4
e2e_wait_for 'C:\MARK\*.*'
e2e_press Down Enter Down Enter
e2e_press M-k
e2e_wait_for "Select Target Drive or Directory"
e2e_press Tab
choose_directory 5
e2e_wait_for "as filename?"
e2e_screen | grep -qF ' Use C:\OUT\0NOTES.ZIP' || e2e_fail "proposed zip name"
e2e_press y
end_pause
e2e_wait_for '0NOTES.ZIP'
[[ $(unzip -Z1 "$E2E_DRIVE/OUT/0NOTES.ZIP") == $'0NOTES.TXT\nA$(touch X)' ]] ||
  e2e_fail "zip members: $(unzip -Z1 "$E2E_DRIVE/OUT/0NOTES.ZIP" | tr '\n' ' ')"

# Create archive (Alt+R) of 0NOTES.TXT and the file with the backquotes.
e2e_press BTab
choose_directory 4
e2e_wait_for 'C:\MARK\*.*'
e2e_press Down Enter Down Down Enter
e2e_press M-r
e2e_wait_for "Select Target Drive or Directory"
e2e_press Tab
choose_directory 5
e2e_wait_for "as filename?"
e2e_screen | grep -qF ' Use C:\OUT\0NOTES.ARC' || e2e_fail "proposed ARC name"
e2e_press y
end_pause
e2e_wait_for '0NOTES.ARC'
members=$(arc l "$E2E_DRIVE/OUT/0NOTES.ARC")
grep -qF '0NOTES.TXT' <<<"$members" || e2e_fail "ARC members: $members"
grep -qF 'B`touch X`' <<<"$members" || e2e_fail "ARC members: $members"

# Nothing in the names ran.
[[ -z $(find "$E2E_TMP" -name X) ]] || e2e_fail "a file name was executed"

# Pkunzip (Alt+Z) of ARCH\SAMPLE.ZIP into C:\UNZIP, and extract archive
# (Alt+X) of ARCH\SAMPLE.ARC into C:\UNARC: the files come out byte-equal.
extract() {
  local command=$1 line=$2 target=$3
  e2e_press BTab
  choose_directory 2
  e2e_wait_for 'C:\ARCH\*.*'
  for ((i = 0; i < line; i++)); do e2e_press Down; done
  e2e_press Enter
  e2e_press "$command"
  e2e_wait_for "Select Target Drive or Directory"
  e2e_press Tab
  choose_directory "$target"
  end_pause
}
extract M-z 2 8
extract M-x 1 7
for dir in UNZIP UNARC; do
  for file in HELLO.TXT WORLD.TXT; do
    cmp -s "$E2E_TMP/src/$file" "$E2E_DRIVE/$dir/$file" || e2e_fail "$dir/$file differs"
  done
done

# Two archives extracted in one command (ARC on SAMPLE.ARC, then on
# SAMPLE.ZIP after Yes at "Next File?"): each run starts on a cleared
# screen, so the second one's output does not stand beside the first one's;
# the first one's is in the scrollback.
e2e_press BTab
choose_directory 2
e2e_wait_for 'C:\ARCH\*.*'
e2e_press Down Enter Down Enter
e2e_press M-x
e2e_wait_for "Next File?"
e2e_press y
e2e_wait_for "Select Target Drive or Directory"
e2e_press Tab
choose_directory 5
e2e_wait_for "Extracting file"
e2e_wait_for "to continue press any key"
e2e_press Space
e2e_wait_for "is not an archive"
e2e_wait_for "to continue press any key"
e2e_screen | grep -q "Extracting file" && e2e_fail "the first run's output stands beside the second's"
e2e_tmux capture-pane -t "$E2E_TARGET" -p -S - | grep -q "Extracting file" ||
  e2e_fail "the first run's output is not in the scrollback"
end_pause

# The shell's screen after the end holds the last tool's output but none of
# the program's pause lines.
e2e_quit
e2e_wait_prompt "$E2E_PROMPT "
e2e_screen | grep -q "is not an archive" || e2e_fail "the last tool's output is not in the shell's screen"
e2e_screen | grep -q "to continue press any key" && e2e_fail "a pause line stands in the shell's screen"
e2e_expect_sane_terminal

echo "PASS"
