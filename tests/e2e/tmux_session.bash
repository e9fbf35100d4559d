# Shared by the SetUp and shell sessions: the real binary in an 80 × 50 tmux terminal with its
# own tmux server, a fresh folder and configuration, and the helpers to type and look.
# Source it with the build folder as $1 and a session name as $2.
set -euo pipefail
build=${1:-build}
rux=$(cd "$build" && pwd)/rux
[ -x "$rux" ] || { echo "no $rux"; exit 1; }
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

# The shared corpus (CTest names it in RUX_CORPUS); it may be absent.
corpus_dir=${RUX_CORPUS:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/../shared/corpus"}
# Why a session cannot use a corpus file, as the test programs say it; empty when it is there.
corpus_absence() {
  if [ ! -d "$corpus_dir" ]; then
    echo "needs the shared corpus, which is not at $corpus_dir"
  elif [ ! -f "$1" ]; then
    echo "needs $1, which the shared corpus lacks"
  fi
}
# What could not run is said on the way and kept for make test's summary: skip REASON ends
# the session as skipped (CTest's SKIP_RETURN_CODE), skip_part PART REASON leaves out a part.
skip() {
  echo "SKIP: $1"
  mkdir -p "$build/test-results"
  echo "e2e_$(basename "$0" .sh)||$1" >> "$build/test-results/e2e-skipped"
  exit 77
}
skip_part() {
  echo "SKIP $1: $2"
  mkdir -p "$build/test-results"
  echo "e2e_$(basename "$0" .sh)|$1|$2" >> "$build/test-results/e2e-skipped"
}

work=$(mktemp -d)
socket="rux-$2-$$"
T() { tmux -L "$socket" "$@"; }
cleanup() { T kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# The tmux session RUX runs in: a new one for each start.
session=rux0
fail() { echo "FAIL: $*"; echo "--- screen:"; T capture-pane -p -t "$session" || true; exit 1; }
screen() { T capture-pane -p -t "$session"; }
keys() { T send-keys -t "$session" "$@"; }
# Waits until the screen shows a text (fixed string), or no longer shows it, for up to 5 s.
wait_for() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}
wait_gone() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "still shows: $1"
}
# Esc alone: the terminal tells it from the start of a key sequence by a short pause.
escape() {
  keys Escape
  sleep 0.3
}
# Item n of pulldown menu key (F4 File .. F9 SetUp); Home first, as the menu keeps its item.
menu_item() {
  keys "$1" Home
  for _ in $(seq 2 "$2"); do keys Down; done
  keys Enter
}
# A prompt's default cleared and the answer confirmed.
answer() { keys C-x "$1" Enter; }
clock() { screen | grep -o 'Clock: [0-9:.]*' | head -1; }
# Alt-W: the module saved as NAME.RXM in the modules folder (the prompt offering OFFERED first,
# when given), and the save's report taken with a key.
save_module() {
  keys M-w
  wait_for "Filename: ${2:-}"
  answer "$1"
  wait_for "File \"$1.RXM\" saved."
  keys Enter
}

export XDG_CONFIG_HOME="$work/config"
# A fresh RUX; the session of the last one goes only once the new one runs, so the tmux
# server stays up in between.
start_rux() {
  local last=$session
  session=rux$((${session#rux} + 1))
  T -f /dev/null new-session -d -x 80 -y 50 -s "$session" "cd '$work'; '$rux'; echo \"EXIT=\$?\"; sleep 60"
  T kill-session -t "$last" 2>/dev/null || true
  wait_for "Free mem:"
}
leave_rux() {
  keys M-x
  wait_for "EXIT=0"
}
# Leaves RUX with a changed song: RUX asks first, and the answer N lets the song go.
leave_rux_dropping() {
  keys M-x
  wait_for "Song changed. Save it first? (Y/N)"
  keys n
  wait_for "EXIT=0"
}
