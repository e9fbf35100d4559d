#!/usr/bin/env bash
# The editing keys work whatever TERM says: here TERM=xterm-256color inside tmux, whose Home
# and End (ESC [1~, ESC [4~) the xterm description calls Find and Select.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" keys

session=keys
T -f /dev/null new-session -d -x 80 -y 50 -s "$session" \
  "cd '$work'; TERM=xterm-256color '$rux'; echo \"EXIT=\$?\"; sleep 60"
wait_for "Free mem:"
# Options: Arrange is the first item, Tempo the last.
keys F8 Down Down Home Enter
wait_for "Arrange:  On"
keys F8 End Enter
wait_for "Tempo: "
escape
# Ins and Del switch patterns.
keys Insert
wait_for "Pattern:   002"
keys Delete
wait_for "Pattern:   001"
leave_rux
echo "PASS"
