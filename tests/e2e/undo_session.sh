#!/usr/bin/env bash
# Undo, redo and the question before a changed song goes, on the real binary in an 80 × 50
# tmux terminal: notes typed and undone step by step and redone; a row deleted from an imported
# MOD and undone, the module saved before and after and the files compared; Alt-X on a changed
# song asks first (N leaves, Esc stays, Y saves through the file prompt), on an unchanged one
# RUX ends at once.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" undo
export SDL_AUDIODRIVER=dummy
row() { screen | sed -n "$(($1 + 1))p"; }

# ---- c, Enter, d in pattern 1: two rows; two undos: none, the cells as before; a redo: one
start_rux
empty_row=$(row 22)
keys c Enter d
wait_for "Length:    002"
keys C-z C-z
wait_for "Length:    000"
wait_for "Undo: Typing in row 1 of pattern 001"
[ "$(row 22)" = "$empty_row" ] || fail "the first row is not as it was"
keys C-y
wait_for "Length:    001"
wait_for "Redo: Typing in row 1 of pattern 001"
screen | grep -qF "│ C 4  00 .00 40 │" || fail "the redone note"
# ---- a changed song: Alt-X asks, N lets it go
keys M-x
wait_for "Song changed. Save it first? (Y/N) Y"
keys n
wait_for "Goodbye from RUX!"
wait_for "EXIT=0"

# ---- an unchanged song: Alt-X ends RUX at once
start_rux
leave_rux

# ---- Esc keeps the song; Y saves it through the file prompt, and RUX ends
start_rux
keys e
wait_for "Length:    001"
keys M-x
wait_for "Song changed. Save it first?"
escape
wait_gone "Song changed."
screen | grep -qF "Free mem:" || fail "RUX did not stay after Esc"
keys M-x
wait_for "Song changed. Save it first?"
keys y
wait_for "Filename:"
keys KEEP Enter
wait_for 'File "KEEP.RXM" saved.'
keys Enter
wait_for "EXIT=0"
[ -s "$work/KEEP.RXM" ] || fail "KEEP.RXM was not written"

# ---- a MOD imported, Ctrl+Backspace on its second row, Ctrl+Z: saved before and after, the
# files are the same
mod="$corpus_dir/real/blue-damage.mod"
if [ -f "$mod" ]; then
  cp "$mod" "$work/BLUE.MOD"
  start_rux
  menu_item F4 6
  wait_for "Filename:"
  keys BLUE Enter
  wait_for "Song:     blue damage"
  save_module A BLUE.RXM
  keys Down
  wait_for "Note:      002"
  keys C-h
  wait_for "Length:    063"
  keys C-z
  wait_for "Length:    064"
  wait_for "Undo: Delete row 2 of pattern 001"
  save_module B A.RXM
  cmp -s "$work/A.RXM" "$work/B.RXM" || fail "the module after the undo differs from the one before the delete"
  leave_rux
else
  skip_part "MOD row" "$(corpus_absence "$mod")"
fi
echo "PASS"
