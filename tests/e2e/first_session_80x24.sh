#!/usr/bin/env bash
# The README's first session, step by step as it is written, in a terminal of 80 × 24: a sound
# loaded into slot 00, a pattern typed and played, a second pattern, the order list, saved,
# loaded again, rendered.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" first24
command -v sox >/dev/null || skip "needs sox to make the sound of step 2"
export SDL_AUDIODRIVER=dummy
play_clock() { screen | grep -oE '[0-9]{3}:[0-9]{2}\.[0-9]{3}' | head -1; }

# 1. Start: pattern 001 with only its end row, order position 001 playing pattern 001.
start_rux 80 24
screen | grep -qF " 001 │ ***  00 .00 40 │" || fail "step 1: the end row"
screen | sed -n 4p | grep -qF "│001│" || fail "step 1: the order list beside the pattern"

# 2. A sound into slot 00 with F3 and Load samples; the free memory drops.
sox -n "$work/TONE.WAV" synth 0.25 square 440 vol 0.8
keys F3
wait_for "│ 00:"
keys -l TONE.WAV
wait_for "00: TONE.WAV"
menu_item F7 2
wait_gone "Free 999984"

# 3. A pattern: c, then c Enter . e Enter . g Enter . -
keys F1 c
wait_for "│ C 4  00 .00 40 │"
keys Enter . e Enter . g Enter . -
wait_for "│ ---  00 .00 40 │"
for note in "E 4" "G 4"; do screen | grep -qF "│ $note  00 .00 40 │" || fail "step 3: $note"; done

# 4. Play, stop, Trace.
keys M-p
sleep 0.5
first=$(play_clock)
sleep 0.5
[ "$(play_clock)" != "$first" ] || fail "step 4: the clock stood still"
keys M-s M-g

# 5. Pattern 002 and back.
keys IC
wait_for "Pat 002"
keys c 5
wait_for "│ C 5  00 .00 40 │"
keys DC
wait_for "Pat 001"

# 6. The order list: position 002 plays pattern 002.
keys F2
wait_for "│001: 001"
keys Down 0 0 2
wait_for "│002: 002"

# 7. Play repeat until Alt-S.
menu_item F5 3
sleep 0.5
first=$(play_clock)
sleep 0.5
[ "$(play_clock)" != "$first" ] || fail "step 7: Play repeat"
keys M-s

# 8. Saved, RUX left, started again and the module loaded.
save_module SONG
leave_rux
start_rux 80 24
keys M-l
wait_for "Filename:"
keys -l SONG
keys Enter
wait_for "│ C 4  00 .00 40 │"

# 10. Rendered into SONG.WAV.
keys M-r
wait_for "Render to: SONG.WAV"
keys Enter
wait_for "Song rendered to \"SONG.WAV\""
keys Enter
[ -s "$work/SONG.WAV" ] || fail "step 10: no SONG.WAV"
leave_rux
echo "PASS"
