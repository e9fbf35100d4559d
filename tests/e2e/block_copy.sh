#!/usr/bin/env bash
# Alt-C with its default fields copies a whole pattern, its last row too, in a real terminal:
# a seven-row pattern typed on the keyboard lands in a pattern of one row, which grows to seven.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" copy

start_rux
# Pattern 2: one row.
keys IC d
wait_for "Pattern:   002"
wait_for "Length:    001"
# Pattern 1: C, E, G every other row and a note off in the seventh.
keys DC
wait_for "Pattern:   001"
keys c Enter . e Enter . g Enter . -
wait_for "Length:    007"
screen | grep -qF "│ ---  00 .00 40 │" || fail "the note off in row 7"
keys PageUp
wait_for "Note:      001"
keys M-c
wait_for "To pattern:"
screen | grep -qF "Right:      8" || fail "Right's default is not the length + 1"
keys Enter Enter Enter Enter
answer 2
keys Enter
wait_gone "To pattern:"
keys IC
wait_for "Pattern:   002"
wait_for "Length:    007"
screen | grep -qF "│ C 4  00 .00 40 │" || fail "the first row copied"
screen | grep -qF "│ ---  00 .00 40 │" || fail "the last row copied"
leave_rux_dropping
echo "PASS"
