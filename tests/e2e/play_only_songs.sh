#!/usr/bin/env bash
# Play-only mode finds its song as Alt-L does and reads it by its extension as ruxtool does:
# /PSONG plays SONG.RXM, /Pblue-damage.mod (a MOD, through the MOD importer) plays to its end
# and ends with exit code 0, and a file of no kind RUX plays says so.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" playsongs
ruxtool=$(cd "$build" && pwd)/ruxtool
corpus_song="$corpus_dir/real/blue-damage.mod"
[ -f "$corpus_song" ] || skip "$(corpus_absence "$corpus_song")"
cp "$corpus_song" "$work/"
"$ruxtool" convert "$corpus_song" "$work/SONG.RXM" >/dev/null
: > "$work/notes.txt"
seconds=$("$ruxtool" info "$corpus_song" | awk '/^Duration/ { print int($2 + 1) }')

# Started first: the MOD plays in real time (about 45 s) while the other checks run.
session=mod
began=$(date +%s)
T -f /dev/null new-session -d -x 80 -y 50 -s "$session" \
  "cd '$work'; SDL_AUDIODRIVER=dummy '$rux' /Pblue-damage.mod 2>'$work/mod.err'; echo \"EXIT=\$?\"; sleep 120"
sleep 1
screen | grep -qF "EXIT=" && fail "the MOD did not play: $(cat "$work/mod.err")"

session=song
T -f /dev/null new-session -d -x 80 -y 50 -s "$session" \
  "cd '$work'; SDL_AUDIODRIVER=dummy '$rux' /PSONG; echo \"EXIT=\$?\"; sleep 60"
sleep 1
screen | grep -qF "EXIT=" && fail "/PSONG did not play SONG.RXM"
keys x
wait_for "EXIT=0"
echo "/PSONG plays SONG.RXM"

session=notes
T -f /dev/null new-session -d -x 80 -y 50 -s "$session" \
  "cd '$work'; SDL_AUDIODRIVER=dummy '$rux' /Pnotes.txt; echo \"EXIT=\$?\"; sleep 60"
wait_for "EXIT=13"
screen | grep -qF "Not a module file! Can't play." || fail "no word for a file of no known kind"

session=mod
for _ in $(seq $((seconds * 10 + 100))); do
  screen | grep -qF "EXIT=" && break
  sleep 0.1
done
wait_for "EXIT=0"
played=$(($(date +%s) - began))
[ "$played" -ge $((seconds - 3)) ] || fail "the MOD ended after $played s of its $seconds"
[ ! -s "$work/mod.err" ] || fail "the import said: $(cat "$work/mod.err")"
echo "the MOD played to its end: $played s of its $seconds"
echo "PASS"
