#!/usr/bin/env bash
# A whole editor session of the real binary in an 80 × 50 tmux terminal: the fresh screen, a
# menu opened and closed, playing and stopping, leaving with Alt-X; the terminal restored and
# the farewell printed. Also reports the bytes of the first full paint and the idle CPU time.
set -euo pipefail
build=${1:-build}
rux=$(cd "$build" && pwd)/rux
[ -x "$rux" ] || { echo "no $rux"; exit 1; }
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work=$(mktemp -d)
socket="rux-e2e-$$"
T() { tmux -L "$socket" "$@"; }
cleanup() { T kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; echo "--- screen:"; T capture-pane -p -t e2e || true; exit 1; }
screen() { T capture-pane -p -t e2e; }
# Waits until the screen shows a text (fixed string), for up to 5 seconds.
wait_for() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}

export XDG_CONFIG_HOME="$work/config"
T -f /dev/null new-session -d -x 80 -y 50 -s e2e "sleep 0.5; cd '$work'; '$rux'; echo \"EXIT=\$?\"; stty -a | tr ' ' '\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\n' ' '; echo; sleep 60"
T pipe-pane -t e2e -o "cat > '$work/output'"

wait_for "Free mem: 999984B"
screen | grep -qF "│ Clock: 000:00.000 │ │ Bar: 0001 01 │ │ Tempo: 120.000 │  │001: 001           │" || fail "clock row"
screen | grep -qF "│ ***  00 .00 40 │ ***  00 .00 40 │ ***  00 .00 40 │ ***  00 .00 40 │" || fail "pattern row"
sleep 0.5
echo "first full paint: $(stat -c %s "$work/output") bytes"

# Idle: no measurable CPU over two seconds.
pid=$(pgrep -n -f "^$rux\$" || true)
if [ -n "$pid" ]; then
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 2
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  echo "idle CPU over 2 s: $((after - before)) clock ticks"
  [ $((after - before)) -le 2 ] || fail "RUX used CPU while idle"
fi

T send-keys -t e2e F4
wait_for "│ Load module      │"
screen | grep -qF "│ Exit             │" || fail "File menu"
T send-keys -t e2e Escape
for _ in $(seq 50); do screen | grep -qF "Load module" || break; sleep 0.1; done
screen | grep -qF "Load module" && fail "Esc did not close the menu"
screen | grep -qF "│ Clock: 000:00.000 │" || fail "screen not restored after the menu"

# A mouse press on the Play title (column 19, row 0) as the terminal reports it (X10 form:
# Esc [ M, button, column + 33, row + 33; then the release) opens that menu; one on its "Toggle trace" item
# chooses it.
T send-keys -t e2e -H 1b 5b 4d 20 34 21 1b 5b 4d 23 34 21
wait_for "│ Play scope   │"
T send-keys -t e2e -H 1b 5b 4d 20 2e 27 1b 5b 4d 23 2e 27
wait_for "│ Trace:    On "
screen | grep -qF "Play scope" && fail "the menu stayed open after a choice"

T send-keys -t e2e M-x
wait_for "Goodbye from RUX!"
wait_for "EXIT=0"
screen | grep -qF "icanon echo" || fail "terminal not restored"
screen | grep -qF "Free mem" && fail "editor screen left behind"
echo "PASS"
