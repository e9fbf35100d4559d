#!/usr/bin/env bash
# Play from the cursor on the real binary with SDL's disk audio driver: a 64-row pattern with
# one note, a tone in slot 0, on row 33; Ctrl+P on row 33 starts the song there: the first
# sound in the disk file comes at once (from the song's start it comes 32 rows of 125 ms
# later), and the clock and the bar counter start at row 33's time. Ctrl+F plays the pattern
# from the cursor's row alike.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" fromcursor
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/heard.raw"

size() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }
# The frames of the disk file from byte $1 on, $2 of them, one a line.
frames() { od -An -v -t u1 -j "$1" -N "$2" "$SDL_DISKAUDIOFILE" | tr -s ' ' '\n' | sed '/^$/d'; }
range() { awk 'NR == 1 { min = $1; max = $1 } { if ($1 < min) min = $1; if ($1 > max) max = $1 } END { print max - min }'; }
# The device closes two seconds after a typed note's preview; the file then stops growing.
wait_quiet() {
  local last
  for _ in $(seq 40); do
    last=$(size)
    sleep 0.5
    [ "$(size)" -eq "$last" ] && return 0
  done
  fail "the disk file keeps growing"
}
# Where the first sound of the disk file stands (the level first moves off the one it starts
# with); empty when none.
onset() {
  frames 0 "${1:-20000}" | awk 'NR == 1 { rest = $1 } { d = $1 - rest; if (d < 0) d = -d; if (d > 8) { print NR - 1; exit } }' ||
    true
}

start_rux
tone_in_slot_0 2
pattern_length 64
keys PageDown PageDown
wait_for "Note:      033"
keys c
wait_for "│ C 4  00 .00 40 │"
wait_quiet
# The typed notes' previews are in the file: it goes, and the song's start makes a new one.
rm -f "$SDL_DISKAUDIOFILE"

keys C-p
wait_for "Bar: 0003"
first_clock=$(clock)
sleep 1
keys M-s
wait_for "Note:      0"
echo "clock at the start: $first_clock"
case "$first_clock" in
  "Clock: 000:03.999" | "Clock: 000:04."*) ;;
  *) fail "the clock did not start at row 33's time: $first_clock" ;;
esac
[ -f "$SDL_DISKAUDIOFILE" ] || fail "the song's start made no disk file"
at=$(onset)
[ -n "$at" ] || fail "nothing was heard"
loudness=$(frames "$at" 2000 | range)
echo "first sound $at frames after the start, level range $loudness"
# A row is 1253 frames: the note of row 33 and no later one.
[ "$at" -lt 600 ] || fail "the first sound came $at frames after the start: not row 33's"
[ "$loudness" -ge 32 ] || fail "the first sound is too quiet to be the tone (range $loudness)"

# Ctrl+F: the pattern by itself from the cursor's row, its time on the clock too.
wait_quiet
keys Home PageDown PageDown C-f
wait_for "Bar: 0003"
clock | grep -qE "Clock: 000:0(3\.999|4\.)" || fail "Ctrl+F's clock: $(clock)"
keys M-s
# Alt-P for comparison: from the start, the note comes after the 32 rows before it.
wait_quiet
rm -f "$SDL_DISKAUDIOFILE"
keys M-p
wait_for "Bar: 0003 02"
keys M-s
at=$(onset 60000)
echo "from the start: first sound $at frames in (32 rows: 40096)"
[ -n "$at" ] && [ "$at" -ge 39000 ] && [ "$at" -le 41500 ] || fail "from the start the note came at ${at:-no} frame"
leave_rux_dropping
echo "PASS"
