#!/usr/bin/env bash
# However RUX ends, the terminal is given back as it was: after SIGTERM, SIGQUIT and a crash
# (SIGSEGV) the shell's terminal again echoes and reads whole lines, and the editor's
# alternate screen is gone. Ctrl+C does nothing.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" restore

for signal in TERM QUIT SEGV; do
  session="restore-$signal"
  T -f /dev/null new-session -d -x 80 -y 50 -s "$session" "cd '$work'; '$rux'; echo \"ENDED\"; stty -a | tr ' ' '\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\n' ' '; echo; sleep 60"
  wait_for "Free mem: 999984B"
  keys C-c
  sleep 0.3
  screen | grep -qF "Free mem: 999984B" || fail "Ctrl+C ended RUX"
  pid=$(pgrep -P "$(T display -p -t "$session" '#{pane_pid}')" -x rux) || fail "no RUX process"
  kill -s "$signal" "$pid"
  wait_for "ENDED"
  screen | grep -qF "icanon echo" || fail "terminal not restored after SIG$signal"
  screen | grep -qF "Free mem" && fail "editor screen left behind after SIG$signal"
  echo "SIG$signal: terminal restored"
done
echo "PASS"
