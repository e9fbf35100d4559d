#!/usr/bin/env bash
# RUX in a terminal smaller than 80 × 24: it says what size it needs, in as many lines as the
# window allows, and carries on with the editor screen as soon as the window is large enough:
# the compact screen from 24 rows, with /E the 43-line layout from 43 rows.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" small

session=small
T -f /dev/null new-session -d -x 80 -y 23 -s "$session" "cd '$work'; '$rux' /E; echo \"EXIT=\$?\"; sleep 60"
wait_for "RUX needs a terminal of 80 × 24 characters;"
wait_for "this one is 80 × 23."
T resize-window -t "$session" -x 80 -y 24
wait_for "Free 999984"
screen | grep -qF "│ Track 4:" && fail "the track box on the compact screen"
T resize-window -t "$session" -x 80 -y 43
wait_for "Free mem: 999984B"
screen | grep -qF "│ Track 4:" || fail "editor screen after growing"
# The sample list is not part of the 43-line layout.
screen | grep -qF "│ 00:" && fail "sample list shown in the 43-line layout"
T resize-window -t "$session" -x 60 -y 43
wait_for "this one is 60 × 43."
# A narrow window gets the message wrapped to its width, a tiny one a shorter form.
T resize-window -t "$session" -x 30 -y 8
wait_for "this one is 30 × 8."
screen | grep -qF "80 × 24 characters;" || fail "the needed size at 30 × 8"
T resize-window -t "$session" -x 20 -y 5
wait_for "this one is 20 × 5."
screen | grep -qF "of 80 × 24" || fail "the needed size at 20 × 5"
T resize-window -t "$session" -x 7 -y 1
wait_for "80 × 24"
T resize-window -t "$session" -x 100 -y 60
wait_for "Free mem: 999984B"
leave_rux
echo "PASS"
