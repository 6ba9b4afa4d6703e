#!/usr/bin/env bash
# Host names in UTF-8: a name whose characters code page 437 holds is shown
# as it is, in the tree, the file pane and its title; others get aliases.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
mkdir "$E2E_DRIVE/Ünï"
head -c 3 /dev/zero >"$E2E_DRIVE/Ünï/café.txt"
head -c 4 /dev/zero >"$E2E_DRIVE/Ünï/naïve file.txt"
head -c 5 /dev/zero >"$E2E_DRIVE/Ünï/日本語.txt"

e2e_start_program
e2e_wait_for "Ünï"

# Tree lines: C:\, DOCS, LETTERS, HOME, SRC, Ünï.
e2e_downs 6
e2e_keys Enter
e2e_wait_for 'C:\Ünï\*.*'
e2e_wait_for "café.txt"
screen=$(e2e_screen)
grep -q "NA442D~1.TXT *4" <<<"$screen" || e2e_fail "alias of naïve file.txt"
grep -q "__47FC~1.TXT *5" <<<"$screen" || e2e_fail "alias of a name outside code page 437"
grep -q "café.txt *3" <<<"$screen" || e2e_fail "café.txt with its size"

# A typed name reaches the shell as the host spells it.
e2e_keys M-c
e2e_wait_for "Enter DOS-Command:"
e2e_type 'cp café.txt copié.txt'
e2e_keys Enter
e2e_wait_for_pause
e2e_keys Space
e2e_wait_main_screen
[[ -e "$E2E_DRIVE/Ünï/copié.txt" ]] || e2e_fail "the DOS command did not find café.txt"

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
