#!/usr/bin/env bash
# However RUX ends, the terminal is given back as it was: after every signal that ends a
# program (SIGTERM, SIGQUIT, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, and a crash,
# SIGSEGV) the shell's terminal again echoes and reads whole lines, the alternate screen is left
# and the mouse reports are off. SIGPIPE and SIGXFSZ do not end RUX (a write then fails and
# says so), and Ctrl+C does nothing.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" restore

# The terminal's modes as tmux keeps them for the pane: alternate screen, any mouse reports.
modes() { T display -p -t "$session" '#{alternate_on} #{mouse_any_flag}'; }

for signal in TERM QUIT SEGV HUP USR1 USR2 ALRM VTALRM PROF; do
  session="restore-$signal"
  T -f /dev/null new-session -d -x 80 -y 50 -s "$session" "cd '$work'; '$rux'; echo \"ENDED \$?\"; stty -a | tr ' ' '\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\n' ' '; echo; sleep 60"
  wait_for "Free mem: 999984B"
  [ "$(modes)" = "1 1" ] || fail "RUX did not take the alternate screen and the mouse: $(modes)"
  pid=$(pgrep -P "$(T display -p -t "$session" '#{pane_pid}')" -x rux) || fail "no RUX process"
  if [ "$signal" = TERM ]; then
    keys C-c
    sleep 0.3
    screen | grep -qF "Free mem: 999984B" || fail "Ctrl+C ended RUX"
    for ignored in PIPE XFSZ; do
      kill -s "$ignored" "$pid"
      sleep 0.3
      kill -0 "$pid" 2>/dev/null || fail "SIG$ignored ended RUX"
    done
  fi
  kill -s "$signal" "$pid"
  wait_for "ENDED"
  number=$(kill -l "$signal")
  screen | grep -qF "ENDED $((128 + number))" || fail "RUX did not end as SIG$signal ends a program"
  screen | grep -qF "icanon echo" || fail "terminal not restored after SIG$signal"
  screen | grep -qF "Free mem" && fail "editor screen left behind after SIG$signal"
  [ "$(modes)" = "0 0" ] || fail "alternate screen or mouse reports left on after SIG$signal: $(modes)"
  echo "SIG$signal: terminal restored"
  T kill-session -t "$session"
done
echo "PASS"
