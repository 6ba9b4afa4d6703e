#!/usr/bin/env bash
# Long names, as Linux users have them: deleting two marked lines of
# "annual report 2023.txt" ... "2026.txt" removes exactly those two files,
# and a copy into a directory holding "annual report 2020.txt" arrives under
# its own name and leaves the namesake alone.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
rm "$E2E_DRIVE/HOME/ALPHA.TXT" "$E2E_DRIVE/HOME/BETA.TXT"
# Each report's size is its year's last two digits: the pane shows aliases,
# the sizes tell the lines apart.
for year in 2023 2024 2025 2026; do
  head -c $((year - 2000)) /dev/zero >"$E2E_DRIVE/HOME/annual report $year.txt"
done
mkdir "$E2E_DRIVE/B"
printf '2020 text' >"$E2E_DRIVE/B/annual report 2020.txt"

e2e_start_program
e2e_wait_for 'C:\HOME\*.*'

# The file pane line (1 = first file) that shows this size.
line_of_size() {
  local row
  row=$(e2e_screen | grep -n "~[0-9]\.TXT *$1 " | head -n 1 | cut -d: -f1)
  [[ -n $row ]] || e2e_fail "no file of $1 bytes in the file pane"
  echo $((row - 3))
}

# Mark the 2024 and 2025 reports, whatever lines their aliases sort to.
first=$(line_of_size 24) second=$(line_of_size 25)
((first < second)) || { t=$first first=$second second=$t; }
e2e_press Tab
e2e_downs "$first"
e2e_press Enter
e2e_downs $((second - first))
e2e_press Enter
e2e_press F6
e2e_wait_for "About to Delete File(s)"
e2e_press y
e2e_wait_until "both marked reports are deleted" \
  test ! -e "$E2E_DRIVE/HOME/annual report 2024.txt" -a ! -e "$E2E_DRIVE/HOME/annual report 2025.txt"
e2e_wait_for 'C:\HOME\*.*'
for year in 2023 2026; do
  [[ -e "$E2E_DRIVE/HOME/annual report $year.txt" ]] || e2e_fail "the $year report was deleted"
done

# Copy the 2023 report into C:\B (tree line 2).
two_reports_listed() { [[ $(e2e_screen | grep -c '~[0-9]\.TXT') == 2 ]]; }
e2e_wait_until "the pane lists the two reports left" two_reports_listed
# The file pane keeps the focus after a command, its first line current.
e2e_downs "$(line_of_size 23)"
e2e_press Enter F5
e2e_wait_for "Select Target Drive or Directory"
e2e_press Tab
e2e_downs 2
e2e_press Enter
e2e_wait_for "About to copy files."
e2e_press y
e2e_wait_for 'C:\B\*.*'
cmp -s "$E2E_DRIVE/HOME/annual report 2023.txt" "$E2E_DRIVE/B/annual report 2023.txt" ||
  e2e_fail "the 2023 report did not arrive under its own name"
[[ $(cat "$E2E_DRIVE/B/annual report 2020.txt") == "2020 text" ]] || e2e_fail "the 2020 report was changed"
[[ $(ls -A "$E2E_DRIVE/B" | wc -l) == 2 ]] || e2e_fail "C:\\B holds $(ls -A "$E2E_DRIVE/B")"

e2e_quit
e2e_expect_sane_terminal
echo "PASS"
