#!/usr/bin/env bash
# A whole editor session of the real binary in an 80 × 50 tmux terminal: the fresh screen, a
# menu opened and closed by keys and by the mouse, playing and stopping, leaving with Alt-X;
# the terminal restored and the farewell printed. Also reports the bytes of the first full
# paint and the CPU time RUX takes idle.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" editor

# CPU time (user + system, in clock ticks) RUX has used so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

song="$corpus_dir/real/blue-damage.mod"
export SDL_AUDIODRIVER=dummy
session=editor
T -f /dev/null new-session -d -x 80 -y 50 -s "$session" "sleep 0.5; cd '$work'; '$rux'; echo \"EXIT=\$?\"; stty -a | tr ' ' '\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\n' ' '; echo; sleep 60"
T pipe-pane -t "$session" -o "cat > '$work/output'"

wait_for "Free mem: 999984B"
screen | grep -qF "│ Clock: 000:00.000 │ │ Bar: 0001 01 │ │ Tempo: 120.000 │  │001: 001           │" || fail "clock row"
screen | grep -qF "│ ***  00 .00 40 │ ***  00 .00 40 │ ***  00 .00 40 │ ***  00 .00 40 │" || fail "pattern row"
sleep 0.5
echo "first full paint: $(stat -c %s "$work/output") bytes"

pid=$(pgrep -P "$(T display -p -t "$session" '#{pane_pid}')" -x rux) || fail "no RUX process"
before=$(cpu_ticks "$pid")
sleep 2
after=$(cpu_ticks "$pid")
echo "idle CPU over 2 s: $((after - before)) clock ticks"
[ $((after - before)) -le 2 ] || fail "RUX used CPU while idle"

keys F4
wait_for "│ Load module      Alt-L │"
screen | grep -qF "│ Exit             Alt-X │" || fail "File menu"
escape
wait_gone "Load module"
screen | grep -qF "│ Clock: 000:00.000 │" || fail "screen not restored after the menu"

# A mouse press on the Play title (column 19, row 0) as the terminal reports it (X10 form:
# Esc [ M, button, column + 33, row + 33; then the release) opens that menu; one on its
# "Toggle trace" item chooses it.
keys -H 1b 5b 4d 20 34 21 1b 5b 4d 23 34 21
wait_for "│ Play scope              │"
keys -H 1b 5b 4d 20 2e 27 1b 5b 4d 23 2e 27
wait_for "│ Trace:    On "
screen | grep -qF "Play scope" && fail "the menu stayed open after a choice"

# Playing: a song of the corpus, converted by ruxtool and loaded with Alt-L, plays with Alt-P
# (the clock, the bar counter and the played position move) and stops with Alt-S.
if [ -f "$song" ]; then
  "$(dirname "$rux")/ruxtool" convert "$song" "$work/SONG.RXM" >/dev/null || fail "ruxtool could not convert $song"
  keys M-l
  wait_for "Filename:"
  keys -l SONG
  keys Enter
  wait_gone "Free mem: 999984B"
  keys M-p
  wait_gone "Clock: 000:00.000"
  sleep 1
  first=$(clock)
  sleep 1
  [ "$(clock)" != "$first" ] || fail "the clock stood still while playing"
  screen | grep -qF "Bar: 0001 01" && fail "the bar counter stood still"
  keys M-s
  sleep 0.5
  stopped=$(clock)
  sleep 0.5
  [ "$(clock)" = "$stopped" ] || fail "the clock ran on after Alt-S"
  echo "played: ${first#Clock: } .. ${stopped#Clock: }"
else
  skip_part playing "$(corpus_absence "$song")"
fi

keys M-x
wait_for "Goodbye from RUX!"
wait_for "EXIT=0"
screen | grep -qF "icanon echo" || fail "terminal not restored"
screen | grep -qF "Free mem" && fail "editor screen left behind"
echo "PASS"
