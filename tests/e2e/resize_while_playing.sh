#!/usr/bin/env bash
# The terminal made smaller and larger again while a song plays (SDL's disk audio driver takes
# what RUX plays, in real time): RUX moves from the 80 × 50 screen to the compact one and back at
# once, the song plays on throughout (the disk file keeps growing, the clock keeps running), and
# the cursor keeps its row and track.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" resize
command -v python3 >/dev/null || skip "needs python3 to read the terminal's colours"
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/heard.raw"

heard() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }
play_clock() { screen | grep -oE '[0-9]{3}:[0-9]{2}\.[0-9]{3}' | head -1; }
# The disk file and the clock both move within a second.
expect_playing() {
  local bytes=$(heard) time=$(play_clock)
  for _ in $(seq 20); do
    sleep 0.1
    [ "$(heard)" -gt "$bytes" ] && [ "$(play_clock)" != "$time" ] && return 0
  done
  fail "$1: the song stopped (audio $bytes -> $(heard) bytes, clock $time -> $(play_clock))"
}
expect_cursor() {
  local at
  for _ in $(seq 20); do
    at=$(pattern_cursor)
    [ "$at" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the cursor is at '$at', not '$1'"
}

start_rux
# A 64-row pattern, the cursor on row 45 of track 3.
keys c Enter
keys -l "$(printf '.%.0s' $(seq 63))"
wait_for " 065 │ ***"
for _ in $(seq 20); do keys Up; done
keys Tab Tab
expect_cursor "045 3" "before playing"

# Play repeat: the song again and again until Alt-S.
menu_item F5 3
for _ in $(seq 50); do [ "$(heard)" -gt 0 ] && break; sleep 0.1; done
expect_playing "80 × 50"

T resize-window -t "$session" -x 80 -y 24
wait_for " Bar "
screen | grep -qF "Clock:" && fail "the 80 × 50 screen at 80 × 24"
expect_cursor "045 3" "at 80 × 24"
expect_playing "at 80 × 24"

T resize-window -t "$session" -x 80 -y 50
wait_for "Clock:"
expect_cursor "045 3" "back at 80 × 50"
expect_playing "back at 80 × 50"
echo "played $(heard) bytes of audio through both resizes"

keys M-s
leave_rux_dropping
echo "PASS"
