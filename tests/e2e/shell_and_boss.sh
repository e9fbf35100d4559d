#!/usr/bin/env bash
# The shell and the boss key of the real binary in an 80 × 50 tmux terminal: File/Shell runs
# the user's shell while a song plays on, and brings the editor back with the song still
# playing; Alt-B stops the song and shows the crash screen until a key brings the editor back.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" shell

# ---- the shell and the boss key, with a song playing
start_rux
# Four rows of notes, played again and again.
keys c Enter c Enter c Enter c
menu_item F5 3
sleep 0.6
first=$(clock)
[ "$first" != "Clock: 000:00.000" ] || fail "the song does not play"
menu_item F4 11
wait_for "Type 'EXIT' to return back to RUX."
screen | grep -qF "Most of the programs does not work while music playing in background!" || fail "shell banner"
keys 'echo SHELL-$((6*7))' Enter
wait_for "SHELL-42"
sleep 1
keys 'exit' Enter
wait_for "Free mem:"
back=$(clock)
sleep 0.5
later=$(clock)
[[ "$back" > "$first" ]] || fail "the song stopped during the shell ($first, then $back)"
[[ "$later" > "$back" ]] || fail "the song stopped after the shell ($back, then $later)"

keys M-b
wait_for "Internal stack failure"
screen | grep -qF "System halted" || fail "boss screen"
screen | grep -qF "Free mem:" && fail "the editor shows through the boss screen"
# A note key ends the boss screen; it is not typed into the pattern as well.
keys d
wait_for "Free mem:"
stopped=$(clock)
sleep 0.5
[ "$(clock)" = "$stopped" ] || fail "the boss key did not stop the song"
screen | grep -qF "D 4" && fail "the key that ended the boss screen was typed"
leave_rux_dropping
echo "PASS"
