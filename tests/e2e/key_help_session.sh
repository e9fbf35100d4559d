#!/usr/bin/env bash
# The key help of the real binary in an 80 × 50 tmux terminal: Alt-/ (the terminal sends Esc /)
# lists the keys of notes mode in a window, PgDn shows its second page, Esc closes it and the
# screen is as before, colours included; Alt-? opens it too, and in a menu it lists the menu's
# keys.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" keyhelp

styled() { T capture-pane -p -e -t "$session"; }

start_rux
before=$(styled)
keys M-/
wait_for "Keys: notes"
screen | grep -qF "c d e f g a b" || fail "no note keys in the notes help"
screen | grep -qE "Alt-P +play the song from the start" || fail "no Alt-P in the notes help"
screen | grep -qF "Page 1 of 2" || fail "the notes help is not in pages"
keys PageDown
wait_for "Page 2 of 2"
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
escape
wait_gone "Play song"
leave_rux
