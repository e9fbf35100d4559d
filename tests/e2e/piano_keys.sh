#!/usr/bin/env bash
# Piano keys in the real binary in an 80 × 50 tmux terminal: Alt-K, then z and q type C 4 and
# C 5 with the current sample and move down by the edit step; Alt-K again, c is C 4 and the
# cursor stays as before. The keys, octave and edit step survive Save config and a restart.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" piano

# The configuration's bytes 447..449: piano keys, octave, edit step + 1.
piano_bytes() { od -An -tu1 -j447 -N3 "$XDG_CONFIG_HOME/rux/rux.cfg" | tr -s ' ' | sed 's/^ //'; }
save_config() {
  menu_item F9 7
  wait_for "Config saved."
  keys Enter
  wait_gone "Config saved."
}
# The row under the edit cursor, as the info box's first line shows it ("Note:      002").
cursor_row() { screen | grep -F "PHertz:" | grep -o 'Note: *[0-9]*'; }
wait_row() {
  for _ in $(seq 50); do
    [ "$(cursor_row)" = "Note:      $1" ] && return 0
    sleep 0.1
  done
  fail "the cursor is not on row $1"
}
# Lines of the screen that show a text.
lines_with() { screen | grep -cF -- "$1" || true; }

start_rux
screen | grep -qF "Piano keys" && fail "piano keys shown before Alt-K"
keys M-k
wait_for "Piano keys"
wait_for "Octave:  4"
wait_for "Step:   01"
keys M-. M-. M-.
wait_for "Sample: 03"
keys z
wait_for "C 4  03 .00 40"
wait_row 002
keys q
wait_for "C 5  03 .00 40"
wait_row 003

# The letters again: c is C 4 and the cursor stays on the row.
keys M-k
wait_gone "Piano keys"
keys c
for _ in $(seq 50); do
  [ "$(lines_with "C 4  03 .00 40")" = 2 ] && break
  sleep 0.1
done
[ "$(lines_with "C 4  03 .00 40")" = 2 ] || fail "c did not type C 4 on the third row"
sleep 0.3
[ "$(cursor_row)" = "Note:      003" ] || fail "the cursor moved after a letter"

# Piano keys with octave 5 and edit step 2, saved.
keys M-k M-= M-0
wait_for "Octave:  5"
wait_for "Step:   02"
save_config
[ "$(piano_bytes)" = "1 5 3" ] || fail "rux.cfg holds $(piano_bytes) at 447..449"
leave_rux_dropping

# Back after a restart: z is C 5 of sample 00, two rows down it goes.
start_rux
wait_for "Piano keys"
wait_for "Octave:  5"
wait_for "Step:   02"
keys z
wait_for "C 5  00 .00 40"
wait_row 003

# Letters saved: the next start shows nothing of piano keys.
keys M-k
wait_gone "Piano keys"
save_config
[ "$(piano_bytes)" = "0 5 3" ] || fail "rux.cfg holds $(piano_bytes) at 447..449"
leave_rux_dropping
start_rux
sleep 0.3
screen | grep -qF "Piano keys" && fail "piano keys shown after letters were saved"
keys c
wait_for "C 4  00 .00 40"
sleep 0.3
[ "$(cursor_row)" = "Note:      001" ] || fail "the cursor moved after a letter"
leave_rux_dropping

echo "PASS"
