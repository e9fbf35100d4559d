#!/usr/bin/env bash
# A damaged settings file, in the real binaries: rux starts on the shipped settings and says
# on its message line why the file was not used, the file stays as it was until Save config
# replaces it, and ruxtool says the same on standard error and goes on as with no file.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" refused
ruxtool="$(dirname "$rux")/ruxtool"
cfg="$XDG_CONFIG_HOME/rux/rux.cfg"
mkdir -p "$(dirname "$cfg")"

# ---- rux: PHertz 0 in an otherwise sound block (saved by RUX first)
start_rux
menu_item F9 7
wait_for "Config saved."
keys Enter
leave_rux
printf '\x00\x00' | dd of="$cfg" bs=1 seek=8 conv=notrunc status=none
cp "$cfg" "$work/damaged.cfg"
start_rux
wait_for "Settings file not used: PHertz 0 is out of range (1001..49999)."
screen | grep -qF "PHertz:   10026Hz" || fail "RUX does not run at the shipped PHertz"
# The message goes with the next command.
keys Down
wait_gone "Settings file not used"
leave_rux
cmp -s "$cfg" "$work/damaged.cfg" || fail "the refused file was changed without Save config"

# ---- ruxtool: the same reason on standard error, with the file's path
[ -x "$ruxtool" ] || fail "no $ruxtool"
song="$corpus_dir/real/jimmy.stm"
reason=$(corpus_absence "$song")
if [ -n "$reason" ]; then
  skip_part ruxtool "$reason"
else
  "$ruxtool" info "$song" > "$work/info.out" 2> "$work/info.err" || fail "ruxtool info failed: $(cat "$work/info.err")"
  grep -qF "Settings file \"$cfg\" not used: PHertz 0 is out of range (1001..49999)." "$work/info.err" ||
    fail "ruxtool did not say why: $(cat "$work/info.err")"
  cmp -s "$cfg" "$work/damaged.cfg" || fail "ruxtool changed the refused file"
  # What it reports is what it reports with no settings file at all.
  XDG_CONFIG_HOME="$work/none" "$ruxtool" info "$song" > "$work/shipped.out"
  cmp -s "$work/info.out" "$work/shipped.out" || fail "ruxtool did not go on with the shipped settings"
fi

# ---- a file of another length; Save config then writes a sound one
head -c 100 "$work/damaged.cfg" > "$cfg"
start_rux
wait_for "Settings file not used: it is 100 bytes long, not 488."
[ "$(stat -c %s "$cfg")" = 100 ] || fail "the short file was changed before Save config"
menu_item F9 7
wait_for "Config saved."
keys Enter
leave_rux
[ "$(stat -c %s "$cfg")" = 488 ] || fail "Save config did not replace the short file"
start_rux
screen | grep -qF "Settings file not used" && fail "the saved file was refused"
leave_rux

echo "PASS"
