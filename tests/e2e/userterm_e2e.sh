#!/usr/bin/env bash
# The terminal as a user meets it: a command's output stays above the pause
# line; a pasted command never runs by itself; a held scroll-bar arrow moves
# at a human rate with the process asleep between steps; the too-small notice
# lets no key through; after quitting the prompt is at the top left.
# e2e: runs alone
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/fixture.sh"

e2e_make_fixture_drive
for k in $(seq -w 1 60); do mkdir -p "$E2E_DRIVE/D$k"; done
mkdir -p "$E2E_DRIVE/cache_entries" "$E2E_DRIVE/cache_entries_tmp/logs"
e2e_start_program
pid=$(e2e_program_pid)

# CPU time (clock ticks) the program used so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }

# 1. Command output is kept: "pause" continues below it.
e2e_keys M-c
e2e_wait_for "Enter DOS-Command:"
e2e_type 'echo KEEPME'
e2e_keys Enter
e2e_wait_for_pause
screen=$(e2e_screen)
keep=$(grep -n '^KEEPME' <<<"$screen" | head -n 1 | cut -d: -f1 || true)
pause=$(grep -n 'Press any key to continue' <<<"$screen" | head -n 1 | cut -d: -f1 || true)
[[ -n $keep && -n $pause && $keep -lt $pause ]] || e2e_fail "KEEPME is not above the pause line"
# The mouse moving at the pause neither wakes nor spins it.
before=$(cpu_ticks)
for x in $(seq 10 40); do e2e_type $'\e'"[<35;$x;10M"; done
sleep 1
after=$(cpu_ticks)
echo "pause with 31 mouse reports: $((after - before)) clock ticks of CPU"
((after - before < 30)) || e2e_fail "the pause used $((after - before)) ticks while the mouse moved"
e2e_keys Space
e2e_wait_main_screen
e2e_wait_for 'C:\*.*'

# 2. A pasted command with a newline, too long for the field: nothing goes in,
#    nothing runs, the field stays open.
e2e_keys M-c
e2e_wait_for "Enter DOS-Command:"
e2e_tmux set-buffer -b cmd "rm -rf $E2E_DRIVE/cache_entries_tmp/logs"$'\n'"Y"
e2e_tmux paste-buffer -p -b cmd -t "$E2E_TARGET"
# A key pressed after the paste acts once the paste was taken: End puts the
# cursor after the last command, which the field still holds; Home brings
# it back.
e2e_keys End
e2e_wait_until "the field holds the last command alone" e2e_cursor_after "Enter DOS-Command: echo KEEPME"
e2e_keys Home
e2e_wait_until "the cursor is at the field's start" e2e_cursor_after "Enter DOS-Command: "
screen=$(e2e_screen)
grep -q "Press any key" <<<"$screen" && e2e_fail "the paste ran a command"
[[ -d $E2E_DRIVE/cache_entries && -d $E2E_DRIVE/cache_entries_tmp/logs ]] || e2e_fail "a directory was deleted"
# A paste that fits goes in whole and runs only on the user's Enter.
e2e_tmux set-buffer -b cmd "echo PASTED"$'\n'
e2e_tmux paste-buffer -p -b cmd -t "$E2E_TARGET"
e2e_wait_for "Enter DOS-Command: echo PASTEDecho KEEPME"
e2e_wait_reads_keys
e2e_screen | grep -q "Press any key" && e2e_fail "the pasted newline pressed Enter"
e2e_keys Enter
e2e_wait_for_pause
e2e_screen | grep -q '^PASTED' || e2e_fail "the pasted command did not run on Enter"
e2e_keys Space
e2e_wait_main_screen
e2e_wait_for 'C:\*.*'

# 3. A held scroll-bar arrow: the tree (a click on its second line), its down
#    arrow held 3 s.  The tree's bar is column 44, its down arrow row 21.
e2e_type $'\e[<0;20;5M\e[<0;20;5m'
e2e_wait_for 'D01'
e2e_wait_reads_keys
before=$(cpu_ticks)
e2e_type $'\e[<0;44;21M'
sleep 3
e2e_type $'\e[<0;44;21m'
e2e_wait_reads_keys
after=$(cpu_ticks)
screen=$(e2e_screen)
echo "held arrow for 3 s: $((after - before)) clock ticks of CPU"
((after - before < 60)) || e2e_fail "holding the button used $((after - before)) ticks"
grep -q 'D01' <<<"$screen" && e2e_fail "the held arrow did not repeat"
grep -q 'D60' <<<"$screen" && e2e_fail "the held arrow ran to the end of the list"
grep -q 'D3[0-9]' <<<"$screen" || e2e_fail "the held arrow did not move at the repeat rate"

# 4. The too-small notice: F2 and Y do nothing while it shows.
e2e_tmux resize-window -t "$E2E_TARGET" -x 70 -y 20
e2e_wait_for "needs a terminal of 80 x 24"
e2e_keys F2
e2e_wait_reads_keys
e2e_keys y
e2e_wait_reads_keys
kill -0 "$pid" 2>/dev/null || e2e_fail "a blind F2, Y ended the program"
e2e_tmux resize-window -t "$E2E_TARGET" -x 80 -y 25
e2e_wait_for "F1 Help"
e2e_screen | grep -q "Would you like to Quit" && e2e_fail "a key reached the program under the notice"

# 5. Quitting gives the shell its screen back: the last DOS command's output
#    and its pause line, then the prompt; each command started on a cleared
#    screen, so the earlier lines are in the scrollback.
e2e_quit
e2e_wait_prompt "$E2E_PROMPT "
screen=$(e2e_screen | grep -v '^$')
grep -q '^PASTED' <<<"$screen" || e2e_fail "the last DOS command's output is gone"
history=$(e2e_tmux capture-pane -t "$E2E_TARGET" -p -S -)
grep -q "tarnvex$" <<<"$history" && grep -q '^KEEPME' <<<"$history" ||
  e2e_fail "the earlier lines are not in the scrollback"
[[ $(tail -n 1 <<<"$screen") == "$E2E_PROMPT" ]] || e2e_fail "the prompt does not follow the output"
# 6. A TERM without colours is refused with exit status 1 and two lines on
#    standard error: the program's message and the TERM value.
e2e_command "clear; TERM=vt100 $TARNVEX_BUILD/tarnvex 2>$E2E_TMP/err; echo :ex\"\"ited\$?"
e2e_wait_for ':exited'
e2e_screen | grep -q '^:exited1' || e2e_fail "the refusal does not end with status 1 on a line of its own"
[[ $(wc -l <"$E2E_TMP/err") == 2 ]] && grep -q 'tarnvex: Sorry, Hercules and/or monochrome video not supported' "$E2E_TMP/err" &&
  grep -q 'TERM=vt100' "$E2E_TMP/err" || e2e_fail "standard error does not name the refusal and the TERM"
e2e_expect_sane_terminal
echo "PASS"
