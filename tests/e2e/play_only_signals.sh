#!/usr/bin/env bash
# Play-only mode without a terminal (rux /Pfile < /dev/null &, as a script starts it, with
# SIGINT and SIGQUIT ignored by the shell) ends on SIGTERM, SIGINT and SIGQUIT as any program
# does: the shell sees the signal as the reason.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" playsignals
song="$corpus_dir/real/blue-damage.mod"
[ -f "$song" ] || skip "$(corpus_absence "$song")"
cp "$song" "$work/"
cd "$work"

for signal in TERM INT QUIT; do
  SDL_AUDIODRIVER=dummy "$rux" /Pblue-damage.mod </dev/null >"$work/out" 2>&1 &
  pid=$!
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the MOD did not play: $(cat "$work/out")"
  kill -s "$signal" "$pid"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "SIG$signal did not end play-only mode"
  fi
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal ended play-only mode with status $status"
  echo "SIG$signal ends play-only mode (status $status)"
done
echo "PASS"
