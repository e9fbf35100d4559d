#!/usr/bin/env bash
# The file prompt on the real binary in an 80 × 50 tmux terminal: a MOD from the corpus picked
# from the directory list (an empty answer) and imported, the memory view over its samples, an
# eight-track MOD refused by name with the module kept, the module saved with Alt-W and the
# overwrite question on saving it again, and Alt-L of an empty file refused with the module kept.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" fileprompt
corpus="$corpus_dir/real"
[ -f "$corpus/crystals.mod" ] || skip "$(corpus_absence "$corpus/crystals.mod")"
cp "$corpus/crystals.mod" "$corpus/blue-damage.mod" "$work/"
export SDL_AUDIODRIVER=dummy

start_rux
menu_item F4 6  # Load Amiga's MOD
wait_for "Filename:"
keys Enter      # an empty answer: the list
wait_for "║blue-damage~ crystals.mod"
keys Enter
wait_for "Song:     blue damage"
# The song's first pattern as the MOD holds it: 64 rows (it breaks on its row 32).
screen | grep -qF "Length:    064" || fail "the first pattern"

keys M-m
# Samples at four times the Amiga's C-2 rate, a short loop repeated to 1024 bytes: the 6008
# bytes with a loop of 378 from 5626 become 4 × (5626 + 3 × 378) = 27040.
wait_for "01: by mahoney a    27040B"
escape
wait_gone "by mahoney a    27040B"

menu_item F4 6  # Load Amiga's MOD
wait_for "Filename:"
keys crystals Enter
wait_for "Mod's Grave MOD of eight tracks! Can't load."
keys Enter
wait_gone "Mod's Grave MOD"
screen | grep -qF "Song:     blue damage" || fail "the refused import changed the module"

# The save offers the name the module came with, in the modules' folder and extension.
keys M-w
wait_for "Filename: blue-damage.RXM"
answer CRYS
for _ in $(seq 50); do [ -f "$work/CRYS.RXM" ] && break; sleep 0.1; done
[ -f "$work/CRYS.RXM" ] || fail "no CRYS.RXM"
wait_for 'File "CRYS.RXM" saved.'
keys Enter
size=$(stat -c %s "$work/CRYS.RXM")
keys M-w
wait_for "Filename: CRYS.RXM"
keys Enter
wait_for "Overwrite old file: Y"
keys n
wait_gone "Overwrite old file"
[ "$(stat -c %s "$work/CRYS.RXM")" = "$size" ] || fail "the old file changed"

: > "$work/EMPTY.RXM"
keys M-l
wait_for "Filename:"
keys EMPTY Enter
wait_for "File is cut short! Can't load."
keys Enter
wait_gone "File is cut short!"
screen | grep -qF "Song:     blue damage" || fail "the module changed"

leave_rux
echo "PASS"
