#!/usr/bin/env bash
# Play scope while a real module plays (SDL's dummy driver takes the audio in real time): the
# trace is the waveform, ink on more than one row of the terminal, not one flat line.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" scope
corpus_song="$corpus_dir/real/blue-damage.mod"
[ -f "$corpus_song" ] || skip "$(corpus_absence "$corpus_song")"
export SDL_AUDIODRIVER=dummy
cp "$corpus_song" "$work/BLUE.MOD"

start_rux
menu_item F4 6
wait_for "Filename:"
keys BLUE Enter
wait_for "Pattern:   001"
menu_item F5 4
# Rows of the scope with a lit dot: something left once the blank braille cells (U+2800) go.
ink_rows() { screen | sed 's/⠀//g; s/ //g' | grep -c . || true; }
best=0
for _ in $(seq 30); do
  sleep 0.2
  rows=$(ink_rows)
  [ "$rows" -gt "$best" ] && best=$rows
  [ "$best" -gt 3 ] && break
done
[ "$best" -gt 3 ] || fail "the scope's ink is on $best rows"
echo "ink on $best rows"
keys q
wait_for "Free mem:"
leave_rux
echo "PASS"
