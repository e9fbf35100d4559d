#!/usr/bin/env bash
# Play-only mode in a real terminal: /Psong.rxm plays (the name is found whatever its case),
# a key ends it with exit code 0 and no farewell line, and the key is still there for the
# shell to read; the terminal echoes and reads whole lines again. A missing file ends with 5.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" playonly
ruxtool=$(cd "$build" && pwd)/ruxtool
corpus_song="$corpus_dir/real/blue-damage.mod"
[ -f "$corpus_song" ] || skip "$(corpus_absence "$corpus_song")"
"$ruxtool" convert "$corpus_song" "$work/song.rxm" >/dev/null

session=playonly
T -f /dev/null new-session -d -x 80 -y 50 -s "$session" \
  "cd '$work'; SDL_AUDIODRIVER=dummy '$rux' /Psong.rxm; echo \"EXIT=\$?\"; read -r -n 1 key; echo \"KEY=\$key\"; stty -a | tr ' ' '\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\n' ' '; echo; sleep 60"
sleep 1
screen | grep -qF "EXIT=" && fail "play-only mode ended before a key"
pgrep -P "$(T display -p -t "$session" '#{pane_pid}')" -x rux >/dev/null || fail "no RUX process playing"
keys x
wait_for "EXIT=0"
wait_for "KEY=x"
screen | grep -qF "Goodbye" && fail "a farewell line in play-only mode"
screen | grep -qF "icanon echo" || fail "terminal not restored after play-only mode"
echo "a key ends playing and stays unread"

session=missing
T -f /dev/null new-session -d -x 80 -y 50 -s "$session" \
  "cd '$work'; SDL_AUDIODRIVER=dummy '$rux' /Pnone.rxm; echo \"EXIT=\$?\"; sleep 60"
wait_for "EXIT=5"
screen | grep -qF "File not found!" || fail "no \"File not found!\""
echo "PASS"
