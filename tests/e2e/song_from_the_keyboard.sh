#!/usr/bin/env bash
# A whole session as a musician has it, on the real binary in an 80 × 50 tmux terminal and
# with nothing but the keyboard: a WAV file made with sox, as the README's first session makes
# it, is named in the sample list and loaded with Samples / Load samples; two patterns are
# typed, arranged in the order list and played with Alt-P to the song's end (SDL's dummy driver
# takes the audio in real time); the song is saved with Alt-W, RUX is left and started
# again, the song is loaded with Alt-L, and ruxtool renders it: the audio is not silent and
# lasts as long as `ruxtool info` says.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" keyboard
ruxtool=$(dirname "$rux")/ruxtool
[ -x "$ruxtool" ] || fail "no $ruxtool"
command -v sox >/dev/null || fail "sox is not installed"
export SDL_AUDIODRIVER=dummy

# ---- the sample: the README's quarter second of a square wave
sox -q -n "$work/TONE.WAV" synth 0.25 square 440 vol 0.8

start_rux
free_before=$(screen | grep -o 'Free mem: [0-9]*B')

# ---- slot 0 named TONE.WAV in the sample list, then Samples / Load samples
keys F3
keys -l 'TONE.WAV'
wait_for "TONE.WAV"
menu_item F7 2
wait_gone "$free_before"

# ---- pattern 1: C, E, G on track 1, every other row, and a note off
keys F1
keys c Enter . e Enter . g Enter . -
wait_for "Length:    007"
screen | grep -qF "│ C 4  00 .00 40 │ ...  00 .00 40 │" || fail "the first row of pattern 1"
screen | grep -qF "│ ---  00 .00 40 │" || fail "the note off"
# ---- pattern 2 (Insert): C, A and F an octave higher
keys IC
wait_for "Pattern:   002"
keys c 5 Enter . a 5 Enter . f 5 Enter . -
wait_for "Length:    007"
screen | grep -qF "│ C 5  00 .00 40 │" || fail "the first row of pattern 2"

# ---- the order list: position 2 plays pattern 2, position 3 stays the song's end
keys F2 Down 0 0 2
wait_for "002: 002"
screen | grep -qF "003: 000" || fail "position 3 is not the end"


# ---- play the song to its end: the clock runs, then stands still
keys M-p
for _ in $(seq 50); do [ "$(clock)" != "Clock: 000:00.000" ] && break; sleep 0.1; done
[ "$(clock)" != "Clock: 000:00.000" ] || fail "the clock did not run"
last=""
for _ in $(seq 60); do
  now=$(clock)
  [ "$now" = "$last" ] && break
  last=$now
  sleep 0.5
done
[ "$now" = "$last" ] || fail "the song did not end"
played=$(clock | awk -F'[ :]' '{ printf "%.3f", $3 * 60 + $4 }')
echo "played for $played s"

# ---- save the module, leave, start again and load it
save_module SONG
# Saved: nothing to ask.
leave_rux

start_rux
screen | grep -qF "TONE.WAV" && fail "the new RUX is not empty"
keys M-l
wait_for "Filename:"
keys -l 'song'
keys Enter
wait_for "TONE.WAV"
wait_for "002: 002"
screen | grep -qF "│ C 4  00 .00 40 │" || fail "pattern 1 after loading"
screen | grep -qF "$free_before" && fail "the sample did not come back"
leave_rux

# ---- ruxtool: the rendered audio is not silent and lasts as long as info says
info=$("$ruxtool" info "$work/SONG.RXM")
echo "$info"
duration=$(echo "$info" | sed -n 's/^Duration: \([0-9.]*\) s$/\1/p')
[ -n "$duration" ] || fail "no duration in: $info"
# The editor's clock stops at its last look before the song's end: within a tenth of a second.
awk -v a="$played" -v b="$duration" 'BEGIN { d = a - b; exit !(d <= 0.1 && d >= -0.1) }' ||
  fail "played for $played s, info says $duration s"
"$ruxtool" render "$work/SONG.RXM" "$work/song.wav" 2>/dev/null || fail "ruxtool render failed"
# The WAV header: mono unsigned 8-bit, the sample rate at byte 24, the data size at byte 40.
rate=$(od -An -t u4 -j 24 -N 4 "$work/song.wav" | tr -d ' ')
bytes=$(od -An -t u4 -j 40 -N 4 "$work/song.wav" | tr -d ' ')
seconds=$(awk -v b="$bytes" -v r="$rate" 'BEGIN { printf "%.3f", b / r }')
echo "rendered: $bytes frames at $rate Hz = $seconds s"
awk -v a="$seconds" -v b="$duration" 'BEGIN { d = a - b; exit !(d <= 0.001 && d >= -0.001) }' ||
  fail "rendered $seconds s, info says $duration s"
range=$(od -An -v -t u1 -j 44 "$work/song.wav" |
  awk '{ for (i = 1; i <= NF; ++i) { if (min == "" || $i < min) min = $i; if ($i > max) max = $i } }
       END { print max - min }')
echo "rendered level range: $range"
[ "$range" -ge 32 ] || fail "the rendered song is silent (range $range)"
echo "PASS"
