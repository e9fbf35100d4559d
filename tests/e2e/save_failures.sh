#!/usr/bin/env bash
# A save that fails keeps the work: in RUX run under ulimit -f (a full disk), Alt-W says why
# ("file too large"), RUX goes on with the song, and no temporary file is left. A read-only
# file is replaced only once the user answers Y to a question that says it is read-only.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" savefail
export SDL_AUDIODRIVER=dummy

session=limited
T -f /dev/null new-session -d -x 80 -y 50 -s "$session" "cd '$work'; ulimit -f 1; '$rux'; echo \"EXIT=\$?\"; sleep 60"
wait_for "Free mem:"
# Two rows make the module larger than the 1024 bytes the limit leaves.
keys F1 c Enter c Enter
wait_for "Length:    002"
keys M-w
wait_for "Filename: "
answer SONG
wait_for "Can't create file \"SONG.RXM\": file too large."
keys Enter
wait_gone "Can't create file"
screen | grep -qF "Length:    002" || fail "the song is gone after the failed save"
[ -z "$(ls -A "$work" | grep -v '^config$')" ] || fail "the failed save left files: $(ls -A "$work")"
echo "a save beyond the file-size limit says why and keeps the song"
keys M-x
wait_for "Song changed. Save it first? (Y/N)"
keys n
wait_for "EXIT=0"

session=rux0
start_rux
keys F1 c Enter
wait_for "Length:    001"
save_module SONG
chmod 0444 "$work/SONG.RXM"
saved=$(sha256sum < "$work/SONG.RXM")
keys c Enter
wait_for "Length:    002"
keys M-w
wait_for "Filename: SONG.RXM"
keys Enter
wait_for "Overwrite read-only file: N"
keys Enter
wait_gone "Overwrite read-only file"
[ "$(sha256sum < "$work/SONG.RXM")" = "$saved" ] || fail "Enter replaced the read-only file"
keys M-w
wait_for "Filename: SONG.RXM"
keys Enter
wait_for "Overwrite read-only file: N"
keys y
wait_for "File \"SONG.RXM\" saved."
keys Enter
[ "$(sha256sum < "$work/SONG.RXM")" != "$saved" ] || fail "Y did not replace the read-only file"
[ "$(stat -c %a "$work/SONG.RXM")" = 444 ] || fail "the replaced file is no longer read-only"
echo "a read-only file is replaced only on Y"
leave_rux
echo "PASS"
