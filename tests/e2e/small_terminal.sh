#!/usr/bin/env bash
# RUX in a terminal smaller than its screen: it says what size it needs, and carries on with
# the editor screen as soon as the window is large enough.
set -euo pipefail
build=${1:-build}
rux=$(cd "$build" && pwd)/rux
[ -x "$rux" ] || { echo "no $rux"; exit 1; }
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work=$(mktemp -d)
socket="rux-e2e-small-$$"
T() { tmux -L "$socket" "$@"; }
cleanup() { T kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- screen:"; T capture-pane -p -t small || true; exit 1; }
screen() { T capture-pane -p -t small; }
wait_for() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}

export XDG_CONFIG_HOME="$work/config"
T -f /dev/null new-session -d -x 80 -y 24 -s small "cd '$work'; '$rux' /E; echo \"EXIT=\$?\"; sleep 60"
wait_for "RUX needs a terminal of 80 × 43 characters;"
wait_for "this one is 80 × 24."
T resize-window -t small -x 80 -y 43
wait_for "Free mem: 999984B"
screen | grep -qF "│ Track 4:" || fail "editor screen after growing"
# The sample list is not part of the 43-line layout.
screen | grep -qF "│ 00:" && fail "sample list shown in the 43-line layout"
T resize-window -t small -x 60 -y 43
wait_for "this one is 60 × 43."
T resize-window -t small -x 100 -y 60
wait_for "Free mem: 999984B"
T send-keys -t small M-x
wait_for "EXIT=0"
echo "PASS"
