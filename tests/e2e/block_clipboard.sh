#!/usr/bin/env bash
# The clipboard in a real terminal: five notes typed into pattern 1, Shift+Down four times from
# row 1 marks rows 1-4 of the note field, Ctrl+C copies them, Ins goes to pattern 2 (empty)
# and Ctrl+V pastes them there; the pattern grows to four rows and, saved as a pattern file,
# holds exactly the rows expected. Ctrl+X in the file prompt still empties its line.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" clipboard

start_rux
keys c Enter d Enter e Enter f Enter g Enter
wait_for "Length:    005"
keys Home
wait_for "Note:      001"
keys S-Down S-Down S-Down S-Down
wait_for "Note:      005"
keys C-c
wait_for "Copied: rows 1..4 of pattern 001."
keys IC
wait_for "Pattern:   002"
wait_for "Length:    000"
keys C-v
wait_for "Length:    004"
screen | grep -qF "│ C 4  00 .00 40 │ ...  00 .00 40 │" || fail "the first row pasted"
screen | grep -qF "│ F 4  00 .00 40 │ ...  00 .00 40 │" || fail "the last row pasted"
screen | grep -qF "G 4" && fail "row 5 was pasted too"

# File, Save pattern: the file prompt offers a name; Ctrl+X empties the line first.
menu_item F4 9
wait_for "Filename:"
answer COPIED
wait_for 'File "COPIED.RXP" saved.'
keys Enter
file="$work/COPIED.RXP"
[ -f "$file" ] || fail "no pattern file"
# The header (13 bytes: name, a zero, the rows), then four rows of four events: the notes C, D,
# E, F in track 1, sample 0, volume 64, and nothing in the other tracks.
expected=""
for note in 40 42 44 45; do
  expected+="$note 00 80 00 ff 00 80 00 ff 00 80 00 ff 00 80 00 "
done
rows=$(od -An -v -t x1 -j 13 "$file" | tr -s ' \n' ' ' | sed 's/^ //')
[ "$rows" = "$expected" ] || fail "the saved rows: $rows"
[ "$(od -An -t u2 -j 11 -N 2 "$file" | tr -d ' ')" = 4 ] || fail "the saved pattern's length"

# Ctrl+Z takes the paste back, as one step.
keys C-z
wait_for "Undo: Paste into rows 1..4 of pattern 002"
wait_for "Length:    000"
leave_rux_dropping
echo "PASS"
