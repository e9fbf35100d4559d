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
# A fresh RUX, in a terminal of 80 × 50 or of the columns and rows given; the session of the
# last one goes only once the new one runs, so the tmux server stays up in between.
start_rux() {
  local last=$session columns=${1:-80} rows=${2:-50}
  session=rux$((${session#rux} + 1))
  T -f /dev/null new-session -d -x "$columns" -y "$rows" -s "$session" "cd '$work'; '$rux'; echo \"EXIT=\$?\"; sleep 60"
  T kill-session -t "$last" 2>/dev/null || true
  wait_for "Free"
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
# The screen's cells on a background colour (0 black, the edit cursor's and Trace's bar; 4
# blue; 6 cyan) as '#', the others as '.', a line a row: from the colours tmux reports
# (capture-pane -e).
cells_on() {
  T capture-pane -e -p -t "$session" | python3 -c '
import re, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # a reader that has what it wanted may go
wanted, background = int(sys.argv[1]), None
for line in sys.stdin.read().split("\n"):
    cells, at = [], 0
    while at < len(line):
        sgr = re.match(r"\x1b\[([0-9;]*)m", line[at:])
        if sgr:
            codes = [int(c) if c else 0 for c in sgr.group(1).split(";")]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c == 0 or c == 49: background = None
                elif 40 <= c <= 47: background = c - 40
                elif 100 <= c <= 107: background = c - 92
                elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                    if c == 48: background = codes[i + 2]
                    i += 2
                i += 1
            at += len(sgr.group(0))
        elif line[at] == "\x1b":
            at += 1
        else:
            cells.append("#" if background == wanted else ".")
            at += 1
    print("".join(cells))
' "$1"
}
dark_cells() { cells_on 0; }
# Where the edit cursor is in the pattern window: the row number its line shows and its track
# (1..4), from the first dark cell of the window's columns; empty when there is none.
pattern_cursor() {
  local line
  line=$(dark_cells | awk '{ at = index(substr($0, 7, 67), "#"); if (at > 0) { print NR, int((at - 1) / 17) + 1; exit } }')
  [ -n "$line" ] || return 0
  echo "$(screen | sed -n "${line%% *}p" | cut -c2-4) ${line##* }"
}
# A turn of the mouse wheel as the terminal reports it in the SGR form: up or down, at a cell
# (column and row counted from 1).
wheel() {
  local button=$([ "$1" = up ] && echo 64 || echo 65)
  keys -H $(printf '\033[<%d;%d;%dM' "$button" "$2" "$3" | od -An -tx1)
}
# A running RUX with an A (440 Hz) of the given seconds in slot 0: the WAV made by sox, the
# slot named after it and Load samples run; then back in the notes.
tone_in_slot_0() {
  command -v sox >/dev/null || fail "sox is not installed"
  sox -q -n -r 22050 -b 16 -c 1 "$work/TONE.WAV" synth "$1" sine 440 vol 0.8
  keys F3
  keys -l 'TONE.WAV'
  wait_for "TONE.WAV"
  menu_item F7 2
  wait_gone "Free mem: 999"
  keys F1
}
# The current pattern given rows rows with Ctrl+L.
pattern_length() {
  keys C-l
  wait_for "Pattern length:"
  answer "$1"
  wait_for "Length:    $(printf %03d "$1")"
}
