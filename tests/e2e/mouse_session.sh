#!/usr/bin/env bash
# The mouse in the editing windows of the real binary in an 80 × 50 tmux terminal: RUX asks
# the terminal for button presses and releases only (no motion reports), and a press in SGR
# form on a pattern cell, an order position or a sample name puts the edit cursor there, which
# the key typed next shows; a press outside every window changes nothing; a drag (a press and
# a release on two cells) marks a block.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" mouse

# A press and its release of the left button on a screen cell (row and column from 0), as a
# terminal sends them in SGR form (ESC [<0;x;yM, then m, x and y from 1).
click() {
  local x=$(($2 + 1)) y=$(($1 + 1))
  keys -l $'\e'"[<0;$x;${y}M"$'\e'"[<0;$x;${y}m"
}

start_rux
flags=$(T display -p -t "$session" '#{mouse_standard_flag} #{mouse_button_flag} #{mouse_all_flag} #{mouse_sgr_flag}')
[ "$flags" = "1 0 0 1" ] || fail "mouse modes asked (1000 1002 1003 1006): $flags, not 1 0 0 1"

# Orders first: the press on position 003's pattern number (row 4, its last digit in
# column 67) switches to orders; a 5 typed there makes it pattern 005.
click 4 67
keys 5
wait_for "│003: 005"
# Sample slot 0A (row 43, second group): its name's fourth cell (column 29).
click 43 29
keys X
wait_for "0A:    X"
# The pattern's end row, track 3's note (row 22, column 41): notes again, and a c there.
click 22 41
keys c
wait_for "│ ...  00 .00 40 │ ...  00 .00 40 │ C 4  00 .00 40 │ ...  00 .00 40 │"
# Track 2's effect column on row 002 (row 23; the effect letter is column 32).
click 23 32
keys a
wait_for "│ ***  00 .00 40 │ ***  00 A00 40 │ ***  00 .00 40 │ ***  00 .00 40 │"
# Outside every window (the empty line under the tracks' box): nothing moves, the next key
# still types into the effect's parameter after the a.
click 20 30
keys 1
wait_for "│ ***  00 .00 40 │ ***  00 A10 40 │ ***  00 .00 40 │ ***  00 .00 40 │"
# A drag over row 001 from track 2's note (column 24) to track 3's volume (column 54) marks
# both tracks' fields; Ctrl+K clears them, the C of track 3 with them.
keys -l $'\e'"[<0;25;23M"$'\e'"[<0;55;23m"
keys C-k
wait_for "│ ...  00 .00 40 │ ...  00 .00 40 │ ...  00 .00 40 │ ...  00 .00 40 │"
keys C-z
wait_for "Undo: Clear block row 1 of pattern 001"
leave_rux_dropping
