#!/usr/bin/env bash
# The installer's refusal: answered with No, the program ends with status 1
# and leaves its three lines on the shell's screen, at rows 10 to 12 from
# column 32 as on the program's own screen, with the shell's prompt below;
# what stood on the screen before went up into the scrollback.
source "$(dirname "$0")/lib.sh"

drive="$E2E_TMP/drive"
mkdir -p "$drive/HOME"

e2e_start TARNVEX_DRIVES="C=$drive"
e2e_save_modes
e2e_command "echo BEFORE-THE-PROGRAM; cd $drive/HOME && $TARNVEX_BUILD/tarnvex; echo :ex\"\"ited\$?"
e2e_wait_for "Install Tarnvex?"
e2e_keys n
e2e_wait_for ':exited'

screen=$(e2e_screen)
indent=$(printf '%31s' '')
[[ $(sed -n 10p <<<"$screen") == "${indent}Leaving Install," ]] || e2e_fail "row 10"
[[ $(sed -n 11p <<<"$screen") == "${indent}returning to DOS," ]] || e2e_fail "row 11"
[[ $(sed -n 12p <<<"$screen") == "${indent}Tarnvex IS NOT INSTALLED!" ]] || e2e_fail "row 12"
[[ $(sed -n 13p <<<"$screen") == ":exited1" ]] || e2e_fail "the refusal does not end with status 1 below its lines"
for row in 1 5 9; do
  [[ -z $(sed -n "${row}p" <<<"$screen") ]] || e2e_fail "row $row is not cleared"
done
grep -q "BEFORE-THE-PROGRAM" <<<"$screen" && e2e_fail "the shell's earlier lines are still on the screen"
e2e_tmux capture-pane -t "$E2E_TARGET" -p -S - | grep -q "^BEFORE-THE-PROGRAM" ||
  e2e_fail "the shell's earlier lines are not in the scrollback"
[[ ! -e $drive/HOME/TARNVEX.CFG ]] || e2e_fail "a refusal wrote TARNVEX.CFG"

e2e_expect_sane_terminal
echo "PASS"
