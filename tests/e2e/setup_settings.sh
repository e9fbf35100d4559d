#!/usr/bin/env bash
# The SetUp menu of the real binary in an 80 × 50 tmux terminal: every setting changed in its
# dialog and saved with Save config comes back at the next start, and F12 (Ctrl+PrtSc) writes
# the same 488 bytes to RUX.CFG in the current folder.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" settings

# ---- every setting changed, saved, and back after a fresh start
start_rux
keys M-h
answer 22050
wait_for "PHertz:   22095Hz"
keys M-i
answer 11025
wait_for "IHertz:   11025Hz"
keys M-o
answer 12
menu_item F9 3
answer 240
menu_item F9 1
keys 'c:\mods' Enter
escape
menu_item F9 6
wait_for "Color: 1F"
keys Right Enter
menu_item F9 7
wait_for "Config saved."
keys Enter
wait_gone "Config saved."
[ "$(stat -c %s "$XDG_CONFIG_HOME/rux/rux.cfg")" = 488 ] || fail "rux.cfg is not 488 bytes"
keys F12
wait_for "Config saved to RUX.CFG."
keys Enter
cmp -s "$work/RUX.CFG" "$XDG_CONFIG_HOME/rux/rux.cfg" || fail "RUX.CFG differs from rux.cfg"
leave_rux

start_rux
screen | grep -qF "PHertz:   22095Hz" || fail "PHertz not restored"
screen | grep -qF "IHertz:   11025Hz" || fail "IHertz not restored"
keys M-o
wait_for "BriteSounds: 12"
escape
menu_item F9 3
wait_for "IO-address: 0240"
escape
menu_item F9 1
wait_for "Modules:     C:\\MODS\\"
escape
menu_item F9 6
wait_for "Color: 10"
escape
leave_rux

echo "PASS"
