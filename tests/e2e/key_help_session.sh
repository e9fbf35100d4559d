#!/usr/bin/env bash
# The key help of the real binary in an 80 × 50 tmux terminal: Alt-/ (the terminal sends Esc /)
# lists the keys of notes mode in a window, PgDn turns its pages (the block's, the clipboard's
# and the play keys among them), Esc closes it and the screen is as before, colours included;
# Alt-? opens it too, and in a menu it lists the menu's keys. The Edit and Play menus show the
# block operations and the play commands with their keys.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" keyhelp

styled() { T capture-pane -p -e -t "$session"; }

start_rux
before=$(styled)
keys M-/
wait_for "Keys: notes"
screen | grep -qF "c d e f g a b" || fail "no note keys in the notes help"
pages=$(screen | grep -o 'Page 1 of [0-9]*' | grep -o '[0-9]*$') || fail "the notes help is not in pages"
help=$(screen)
for page in $(seq 2 "$pages"); do
  keys PageDown
  wait_for "Page $page of $pages"
  help+=$(screen)
done
for key in Shift+Up Shift+Down Shift+Left Shift+Right Shift+PgUp Shift+PgDn Shift+Home Shift+End Home End \
  Alt-D Alt-E Ctrl+C Ctrl+X Ctrl+V Alt-F Ctrl+K Ctrl+U Ctrl+D Alt-6 Alt-5 Alt-N Alt-Q Ctrl+T Ctrl+L \
  Ctrl+P Ctrl+F Alt-7 Ctrl+R Esc; do
  grep -qF "║  $key " <<<"$help" || grep -qF "║  $key," <<<"$help" || fail "$key is not in the notes help"
done
grep -qE "Alt-P +play the song from the start" <<<"$help" || fail "no Alt-P in the notes help"
escape
wait_gone "Keys: notes"
[ "$(styled)" = "$before" ] || fail "the screen after the help differs from the one before"

keys M-?
wait_for "Keys: notes"
escape
wait_gone "Keys: notes"

keys F5
wait_for "Play song"
keys M-/
wait_for "Keys: menus"
escape
wait_gone "Keys: menus"
screen | grep -qF "Play song" || fail "the menu did not come back after its help"
for item in "Song from row +Ctrl\+P" "Pattern from row +Ctrl\+F" "Play the row +Alt-7" "Record +Ctrl\+R"; do
  screen | grep -qE "│ $item *│" || fail "the Play menu lacks $item"
done
escape
wait_gone "Play song"
keys F6
wait_for "Next pattern"
for item in "Pattern length +Ctrl\+L" "Block start +Alt-D" "Block end +Alt-E" "Copy block +Ctrl\+C" \
  "Cut block +Ctrl\+X" "Paste block +Ctrl\+V" "Paste mixing +Alt-F" "Clear block +Ctrl\+K" "Transpose up +Ctrl\+U" \
  "Transpose down +Ctrl\+D" "Octave up +Alt-6" "Octave down +Alt-5" "Block's sample +Alt-N" \
  "Scale volumes +Alt-Q" "Interpolate +Ctrl\+T"; do
  screen | grep -qE "│ $item *│" || fail "the Edit menu lacks $item"
done
escape
wait_gone "Next pattern"
leave_rux
