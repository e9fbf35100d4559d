#!/usr/bin/env bash
# However RUX ends, the terminal is given back as it was: after SIGTERM, SIGQUIT
# and a crash (SIGSEGV), the shell's terminal again echoes and reads whole lines, and
# the editor's alternate screen is gone. Ctrl+C does nothing.
set -euo pipefail
build=${1:-build}
rux=$(cd "$build" && pwd)/rux
[ -x "$rux" ] || { echo "no $rux"; exit 1; }
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work=$(mktemp -d)
socket="rux-e2e-restore-$$"
T() { tmux -L "$socket" "$@"; }
cleanup() {
  for s in TERM QUIT SEGV; do tmux -L "rux-e2e-restore-$$-$s" kill-server 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- screen:"; T capture-pane -p -t r || true; exit 1; }
screen() { T capture-pane -p -t r; }
wait_for() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}

export XDG_CONFIG_HOME="$work/config"
for signal in TERM QUIT SEGV; do
  socket="rux-e2e-restore-$$-$signal"
  T -f /dev/null new-session -d -x 80 -y 50 -s r "cd '$work'; '$rux'; echo \"ENDED\"; stty -a | tr ' ' '\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\n' ' '; echo; sleep 60"
  wait_for "Free mem: 999984B"
  T send-keys -t r C-c
  sleep 0.3
  screen | grep -qF "Free mem: 999984B" || fail "Ctrl+C ended RUX"
  pid=$(pgrep -n -f "^$rux\$") || fail "no RUX process"
  kill -s "$signal" "$pid"
  wait_for "ENDED"
  screen | grep -qF "icanon echo" || fail "terminal not restored after SIG$signal"
  screen | grep -qF "Free mem" && fail "editor screen left behind after SIG$signal"
  echo "SIG$signal: terminal restored"
done
echo "PASS"
