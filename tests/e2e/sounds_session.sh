#!/usr/bin/env bash
# Sounds in and out on the real binary in an 80 × 50 tmux terminal, with SDL's disk audio
# driver (which writes what RUX plays into a file, in real time): a WAV made by sox is named in
# a slot and loaded with Load samples; typing c while nothing plays writes the note's sound to
# the disk file, then nothing more once the preview's device has closed, and the editor idles
# at no CPU; Alt-R renders the song to the same bytes as ruxtool render of the saved module;
# Save samples writes the slot as a WAV that sox reads at IHertz.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" sounds
ruxtool=$(dirname "$rux")/ruxtool
[ -x "$ruxtool" ] || fail "no $ruxtool"
command -v sox >/dev/null || fail "sox is not installed"
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/heard.raw"

size() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }
# The level range of the frames in the disk file (silence is 128).
level_range() {
  od -An -v -t u1 "$SDL_DISKAUDIOFILE" |
    awk '{ for (i = 1; i <= NF; ++i) { if (min == "" || $i < min) min = $i; if ($i > max) max = $i } }
         END { print max - min }'
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

# ---- a half second of A (440 Hz) as most sound files are: 44.1 kHz, 16 bits, stereo
sox -q -n -r 44100 -b 16 -c 2 "$work/TONE.WAV" synth 0.5 sine 440 vol 0.8

start_rux
pid=$(pgrep -P "$(T display -p -t "$session" '#{pane_pid}')" -x rux) || fail "RUX's process not found"
free_before=$(screen | grep -o 'Free mem: [0-9]*B')
keys F3
keys -l 'TONE.WAV'
wait_for "TONE.WAV"
menu_item F7 2
wait_gone "$free_before"
# About 4224 bytes at IHertz 8448 (round(0.5 × 8448)), and the slot's empty paragraph above.
screen | grep -qF "Free mem: 995744B" || fail "the sample did not load at its length"
[ "$(size)" -eq 0 ] || fail "audio was written before anything played"

# ---- typing c while stopped: the note is heard, then the device closes
keys F1 c
for _ in $(seq 50); do [ "$(size)" -gt 0 ] && break; sleep 0.1; done
[ "$(size)" -gt 0 ] || fail "typing c wrote nothing to the disk file"
screen | grep -qF "│ C 4  00 .00 40 │" || fail "the typed note"
screen | grep -qF "Clock: 000:00.000" || fail "the preview moved the clock"
# The preview lasts a row (125 ms); the device closes two seconds after it, and the file
# stops growing.
written=$(size)
for _ in $(seq 40); do
  sleep 0.5
  [ "$(size)" -eq "$written" ] && break
  written=$(size)
done
range=$(level_range)
echo "heard: $written bytes of audio, level range $range"
[ "$range" -ge 32 ] || fail "the note's sound is silent (range $range)"
before=$(cpu_ticks)
start=$(date +%s.%N)
sleep 5
after=$(cpu_ticks)
end=$(date +%s.%N)
idle=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v a="$start" -v b="$end" \
  'BEGIN { printf "%.2f", 100 * t / hz / (b - a) }')
echo "editor idle after the preview: $idle % of one core over 5 s"
[ "$((after - before))" -le 1 ] || fail "the idle editor used CPU: $idle %"
[ "$(size)" -eq "$written" ] || fail "audio was written while idle"

# ---- save the module, then Alt-R: the name offered is the song's
save_module SONG
keys M-r
wait_for "Render to: SONG.WAV"
keys Enter
wait_for "Song rendered to"
screen | grep -qF "playing time 000:00.124." || fail "the playing time of one row"
keys Enter
wait_gone "Song rendered to"
# The shipped output is the PC speaker, kind 0.
# Without --kind, ruxtool renders on the configured output, as Alt-R does.
"$ruxtool" render "$work/SONG.RXM" "$work/tool.wav" 2>/dev/null || fail "ruxtool render failed"
cmp "$work/SONG.WAV" "$work/tool.wav" || fail "Alt-R and ruxtool render differ"
ls "$work" | grep -q 'rux-new' && fail "a temporary file was left"

# ---- Save samples: the slot named TONE.WAV goes back as a WAV at IHertz
menu_item F7 3
wait_for "Overwrite old file:"
keys y
wait_for "1 sample file saved."
keys Enter
for _ in $(seq 50); do [ "$(soxi -r "$work/TONE.WAV" 2>/dev/null)" = 8448 ] && break; sleep 0.1; done
[ "$(soxi -r "$work/TONE.WAV")" = 8448 ] || fail "TONE.WAV was not saved at IHertz"
frames=$(soxi -s "$work/TONE.WAV")
[ "$frames" -ge 4223 ] && [ "$frames" -le 4225 ] || fail "TONE.WAV holds $frames frames, not round(0.5 × 8448)"
leave_rux
echo "PASS"
