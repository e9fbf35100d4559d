#!/usr/bin/env bash
# A song that fills the memory to its last paragraph, in the real binary: a MOD of 64 patterns
# and 15 samples, made here to take every paragraph, imports with 000000 bytes free; Alt-W saves it,
# Clear all empties the song, and Alt-L loads the saved module back, with 000000 bytes free again.
# The module file is larger than the free memory of the empty song (its headers), which is no
# reason to refuse it: what it holds fits.
source "$(dirname "$0")/tmux_session.bash" "${1:-build}" full-memory
command -v python3 >/dev/null || skip "needs python3 to make the MOD"

# The arena's 62788 paragraphs: 289 for the empty song's end rows, spare paragraph and 32
# slots, 64 × 64 for the patterns, 14 samples of 65534 bytes (4095 paragraphs more than an
# empty slot each) and one of 17168 bytes (1073 more).
python3 - "$work/FULL.MOD" <<'PY'
import struct, sys
patterns, lengths = 64, [65534] * 14 + [17168]
head = bytearray(1084)
head[0:9] = b"full song"
for i, length in enumerate(lengths):
    at = 20 + 30 * i
    head[at:at + 5] = b"saw%02d" % i
    struct.pack_into(">HBBHH", head, at + 22, length // 2, 0, 64, 0, 1)
head[950] = patterns
for p in range(patterns):
    head[952 + p] = p
head[1080:1084] = b"M.K."
body = bytearray()
for p in range(patterns):
    pattern = bytearray(1024)
    instrument = 1 + p % len(lengths)
    # A note on a row of its own in each pattern: no two patterns are the same.
    pattern[16 * p:16 * p + 4] = bytes([instrument & 0xF0 | 0x01, 0xAC, (instrument & 15) << 4, 0])
    body += pattern
for i, length in enumerate(lengths):
    body += bytes((k * (i + 1)) & 0xFF for k in range(length))
open(sys.argv[1], "wb").write(head + body)
PY

start_rux
menu_item F4 6
wait_for "Filename:"
keys FULL Enter
wait_for "Song:     full song"
wait_for "Free mem: 000000B"
keys M-w
wait_for "Filename: FULL.RXM"
keys Enter
wait_for 'File "FULL.RXM" saved.'
keys Enter
size=$(stat -c %s "$work/FULL.RXM")
# The empty song's free memory: 62788 − 289 paragraphs.
[ "$size" -gt $(((62788 - 289) * 16)) ] || fail "FULL.RXM ($size bytes) is not larger than the empty song's free memory"
menu_item F6 8
wait_for "Are you sure"
keys y
wait_for "Free mem: 999984B"
keys M-l
wait_for "Filename:"
keys FULL Enter
wait_for "Free mem: 000000B"
screen | grep -qF "Out of memory" && fail "the saved module was refused"
screen | grep -qF "Song:     full song" || fail "the loaded song is not the saved one"
save_module AGAIN FULL.RXM
cmp -s "$work/FULL.RXM" "$work/AGAIN.RXM" || fail "the module loaded back saves differently"
leave_rux
echo "PASS"
