#!/usr/bin/env bash
# Recording while the song plays, on the real binary with SDL's disk audio driver: a tone in
# slot 0, an empty eight-row pattern at tempo 11 (a row lasts 1.36 s), Trace and Record on, the
# song playing silence; c typed while row 2 plays (the status says 002) is heard at once (the
# disk file stops being silent) and lands in row 2, and in no other; Ctrl+Z takes it back.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" record
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/heard.raw"

size() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }
# The level range of the frames of the disk file from byte $1 on, $2 of them (all without $2).
level_range() {
  od -An -v -t u1 -j "$1" ${2:+-N "$2"} "$SDL_DISKAUDIOFILE" |
    awk '{ for (i = 1; i <= NF; ++i) { if (min == "" || $i < min) min = $i; if ($i > max) max = $i } }
         END { print max - min }'
}
play_row() { screen | sed -n 10p | grep -o 'Note: *[0-9]*' | grep -o '[0-9]*$'; }

start_rux
tone_in_slot_0 1
pattern_length 8
keys M-t
wait_for "Tempo:"
answer 11
wait_for "011.000"
keys M-g C-r
wait_for "Trace:    On  Record"

keys M-p
# The status shows the row that plays.
for _ in $(seq 60); do [ "$(play_row)" = 002 ] && break; sleep 0.05; done
[ "$(play_row)" = 002 ] || fail "row 2 never played"
silent_until=$(size)
keys c
for _ in $(seq 30); do [ "$(play_row)" = 003 ] && break; sleep 0.1; done
keys M-s
wait_for "Clock:"
quiet=$(level_range 0 "$silent_until")
range=$(level_range "$silent_until")
echo "level range before the key: $quiet, after it: $range"
[ "$quiet" -le 4 ] || fail "the song was not silent before the note was typed (range $quiet)"
[ "$range" -ge 32 ] || fail "the recorded note was not heard (range $range)"
screen | sed -n 24p | grep -qF "│ C 4  00 .00 40 │" || fail "the note is not in row 2"
screen | sed -n 23p | grep -qF "│ ...  00 .00 40 │" || fail "row 1 changed"
screen | sed -n 25p | grep -qF "│ ...  00 .00 40 │" || fail "row 3 changed"
keys C-z
wait_for "Undo: Recording in row 2 of pattern 001"
screen | sed -n 24p | grep -qF "│ ...  00 .00 40 │" || fail "undo left the note"
leave_rux_dropping
echo "PASS"
