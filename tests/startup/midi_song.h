#pragma once
// The small song of the MIDI tests and the messages it must send on a MIDI output: the
// program changes and channel volumes before playing, then the note-ons (velocity 0 for a
// note switched off) of its four rows, then every channel's last note switched off.
#include <vector>

#include "model/module.h"

namespace rux::test {

using MidiMessage = std::vector<uint8_t>;

// Pattern 1 of 4 rows at order position 1, then the song's end. Slot 0 on MIDI channel 0
// (program 5, volume 100), slot 1 on channel 2 (program 33, volume 80) with the fixed MIDI
// note C3; every other slot off MIDI.
Module midiSong();
std::vector<MidiMessage> midiSongMessages();

}  // namespace rux::test
