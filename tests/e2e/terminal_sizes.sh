#!/usr/bin/env bash
# The same session of the real binary in terminals of 80 × 24, 80 × 30, 100 × 40, 80 × 50 and
# 160 × 60: a note typed and a 64-row pattern grown, played with Trace to its end (the played
# row on the screen all the way, on Trace's bar), F2 into the order list and F3 into the sample
# names, each menu, the key help, the file list of Alt-L, the memory view, the scope and the
# mouse wheel; every screen within the terminal, the cursor's cell on it, and the module saved
# the same at every size. Also reports the bytes of each size's first full paint.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" sizes
command -v python3 >/dev/null || skip "needs python3 to read the terminal's colours"
export SDL_AUDIODRIVER=dummy

# Names for the file list: more lines of them than the lowest screen has rows.
for i in $(seq -w 1 150); do : > "$work/LIST$i.RXM"; done
# The k-th name of the list (byte order), the modules saved so far among them.
listed() { (cd "$work" && LC_ALL=C ls -1 -- *.RXM | sed -n "${1}p"); }

# The rows of the pane that hold a text.
rows_with() { screen | grep -nF -- "$1" | cut -d: -f1; }
# Waits for a text on the screen and says on which row it is.
row_of() {
  wait_for "$1"
  rows_with "$1" | head -1
}
# The row on which Trace's bar lies across the four tracks, as the row number its line shows.
bar_row() {
  local line
  line=$(dark_cells | awk '{ cell = substr($0, 7, 67); if (length(cell) == 67 && cell ~ /^#+$/) { print NR; exit } }')
  [ -n "$line" ] && screen | sed -n "${line}p" | cut -c2-4
}
# The characters of the screen's row (from 1) from a column (from 1) on.
text_at() { screen | sed -n "${1}p" | python3 -c 'import sys; print(sys.stdin.read().rstrip("\n")[int(sys.argv[1]) - 1:][:int(sys.argv[2])])' "$2" "$3"; }
# The pattern window's lines (between its frames), as text.
pattern_lines() { screen | sed -n '/────┬────/,/────┴────/p' | sed '1d;$d' | sed 's/│[^│]*│$//'; }
# The name the file list has selected: the one on the window cursor's colour (blue, in a
# window of cyan).
selected_name() {
  local line
  line=$(cells_on 4 | awk -v rows="$(rows_with .RXM | tr '\n' ' ')" '
    BEGIN { n = split(rows, r, " "); for (i = 1; i <= n; ++i) listed[r[i]] = 1 }
    (NR in listed) { at = index(substr($0, 2, 77), "#"); if (at > 0) { print NR, at + 1; exit } }')
  [ -n "$line" ] || return 0
  text_at "${line%% *}" "${line##* }" 12 | tr -d ' '
}
expect_cursor() {
  local at
  at=$(pattern_cursor)
  [ "$at" = "$1" ] || fail "$2: the cursor is at '$at', not '$1'"
}

for size in 80x24 80x30 100x40 80x50 160x60; do
  columns=${size%x*}
  rows=${size#*x}
  T kill-session -t "$session" 2>/dev/null || true
  session=paint$size
  T -f /dev/null new-session -d -x "$columns" -y "$rows" -s "$session" "sleep 0.3; cd '$work'; '$rux'; sleep 60"
  T pipe-pane -t "$session" -o "cat > '$work/paint$size'"
  wait_for "Free"
  sleep 0.5
  echo "$size: first full paint $(stat -c %s "$work/paint$size") bytes"

  # Nothing outside the terminal: the menu bar on its first row, the screen's last frame on
  # its last rows (the pattern window's, or the sample names' from 50 rows on).
  [ "$(screen | wc -l)" -eq "$rows" ] || fail "$size: the pane has $(screen | wc -l) rows"
  screen | head -1 | grep -qF "File       Play       Edit" || fail "$size: the menu bar"
  last=$([ "$rows" -ge 50 ] && echo "$rows" || echo $((rows - 1)))
  screen | sed -n "${last}p" | grep -qF "└─────" || fail "$size: the screen's last frame is not on row $last"
  expect_cursor "001 1" "$size, fresh"

  # A note, then the pattern grown to 64 rows with '.', the cursor on its end row.
  keys c
  wait_for "│ C 4  00 .00 40 │"
  keys Enter
  keys -l "$(printf '.%.0s' $(seq 63))"
  wait_for " 065 │ ***"
  expect_cursor "065 1" "$size, after typing"
  # The 64 rows fast: tempo 480.
  keys M-t
  wait_for "Tempo: "
  answer 480
  wait_for "480.000"
  wait_gone "Tempo: 120.000"

  # Played with Trace to the end: the bar on the played row, further down each time.
  keys M-g M-p
  seen=0 highest=0 previous=0
  for _ in $(seq 80); do
    row=$(bar_row || true)
    if [ -n "$row" ]; then
      row=$((10#$row))
      [ "$row" -ge "$previous" ] || fail "$size: Trace's bar went back from row $previous to $row"
      previous=$row
      seen=$((seen + 1))
      [ "$row" -gt "$highest" ] && highest=$row
    elif [ "$seen" -gt 0 ]; then
      break
    fi
    sleep 0.05
  done
  echo "$size: Trace's bar seen $seen times, down to row $highest"
  [ "$seen" -ge 5 ] && [ "$highest" -ge 56 ] || fail "$size: Trace followed to row $highest only ($seen looks)"
  keys M-g
  keys F1 Up
  [ -n "$(pattern_cursor)" ] || fail "$size: no cursor after playing"

  # F2: the order list and its cursor; F3: the sample names and theirs.
  keys F2
  wait_for "001: 001"
  dark_cells | sed -n "$(row_of "001: 001")p" | cut -c66 | grep -qF "#" || fail "$size: the order cursor"
  keys F3
  wait_for "│ 00:"
  dark_cells | sed -n "$(row_of "│ 00:")p" | cut -c7 | grep -qF "#" || fail "$size: the sample-name cursor"
  keys F1

  # Each menu, whole, under the menu bar.
  for menu in "F4:Load module:Exit" "F5:Play song:Stop" "F6:Next pattern:Clear all" "F7:Edit names:Memory" \
              "F8:Arrange:Tempo" "F9:Directories:Save config"; do
    IFS=: read -r key first lastItem <<<"$menu"
    keys "$key"
    wait_for "│ $first  "
    screen | grep -qF "│ $lastItem  " || fail "$size: the last item of the $key menu"
    escape
    wait_gone "│ $first  "
  done

  # The key help, paged for the screen.
  keys M-/
  wait_for "Keys: notes"
  screen | grep -qF "Esc closes" || fail "$size: the key help's page line"
  escape
  wait_gone "Keys: notes"

  # The file list of Alt-L: the last name reached, and the wheel in it.
  keys M-l
  wait_for "Song changed. Save it first? (Y/N)"
  keys n
  wait_for "Filename:"
  keys Enter
  wait_for "$(listed 1)"
  keys End
  wait_for "$(listed '$')"
  [ "$(selected_name)" = "$(listed '$')" ] || fail "$size: the list's selection at End: $(selected_name)"
  keys Home
  wait_for "$(listed 1)"
  [ "$(selected_name)" = "$(listed 1)" ] || fail "$size: the list's selection at Home: $(selected_name)"
  wheel down 20 "$(rows_with "$(listed 1)" | head -1)"
  for _ in $(seq 50); do [ "$(selected_name)" = "$(listed 7)" ] && break; sleep 0.05; done
  [ "$(selected_name)" = "$(listed 7)" ] || fail "$size: the wheel in the file list: $(selected_name)"
  escape
  wait_gone "$(listed 1)"

  # The memory view, down to its last slot.
  keys M-m
  wait_for "00000B  100%"
  for _ in $(seq 31); do keys Down; done
  for _ in $(seq 50); do screen | grep -qE "1F: +00000B" && break; sleep 0.05; done
  screen | grep -qE "1F: +00000B" || fail "$size: the memory view's last slot"
  escape
  wait_gone "00000B  100%"

  # The mouse wheel over the pattern window scrolls it three rows and types nothing: the lines
  # shown before are the same lines, three further down; turned back, the window is as it was.
  wheel_at=$(( $(rows_with "────┬────" | head -1) + 1 ))
  before=$(pattern_lines)
  wheel up 20 "$wheel_at"
  for _ in $(seq 50); do [ "$(pattern_lines)" != "$before" ] && break; sleep 0.05; done
  after=$(pattern_lines)
  [ "$(echo "$after" | tail -n +4)" = "$(echo "$before" | head -n -3)" ] || fail "$size: the wheel did not scroll 3 rows"
  wheel down 20 "$wheel_at"
  for _ in $(seq 50); do [ "$(pattern_lines)" = "$before" ] && break; sleep 0.05; done
  [ "$(pattern_lines)" = "$before" ] || fail "$size: the wheel turned back left another window"

  # The scope on the terminal's rows, with the trace's ink on them, until a key (thrown away;
  # q means nothing to the editor either, should the song have ended first).
  menu_item F5 4
  ink=0
  for _ in $(seq 60); do
    if screen | grep -qF "⠀"; then
      ink=$(screen | sed 's/⠀//g; s/ //g' | grep -c . || true)
      [ "$ink" -gt 0 ] && break
    fi
    sleep 0.05
  done
  [ "$ink" -gt 0 ] || fail "$size: no scope"
  [ "$(screen | wc -l)" -eq "$rows" ] || fail "$size: the scope's rows"
  keys q
  wait_for "Free"

  save_module "S$columns$rows"
  keys M-x
  wait_gone "Free"
done

for size in 80x24 80x30 100x40 160x60; do
  cmp -s "$work/S${size/x/}.RXM" "$work/S8050.RXM" || fail "the module saved at $size differs from 80 × 50's"
done
echo "PASS"
