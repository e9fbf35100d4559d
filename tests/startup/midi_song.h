#pragma once
// The small song of the MIDI tests and the messages it must send on a MIDI output: the
// program changes and channel volumes before playing, then the note-ons (velocity 0 for a
// note switched off) of its four rows, then every channel's last note switched off.
#include <memory>
#include <sstream>
#include <vector>

#include "engine/engine.h"
#include "engine/play_control.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "platform/host_midi.h"
#include "startup/live_system.h"
#include "files/song_reader.h"

namespace rux::test {

using MidiMessage = std::vector<uint8_t>;

// Pattern 1 of 4 rows at order position 1, then the song's end. Slot 0 on MIDI channel 0
// (program 5, volume 100), slot 1 on channel 2 (program 33, volume 80) with the fixed MIDI
// note C3; every other slot off MIDI.
Module midiSong();
std::vector<MidiMessage> midiSongMessages();

class NoCursor : public EditCursor {
 public:
  void hideEditCursor() override {}
  void showEditCursor() override {}
};

class RecordingPort : public HostMidiPort {
 public:
  void send(std::span<const uint8_t> bytes) override { sent.emplace_back(bytes.begin(), bytes.end()); }
  std::vector<MidiMessage> sent;
};

// RUX's live playback put together as start-up does, around one song, with a host MIDI
// port of the test's choosing and the shipped configuration for an output device.
struct LivePlayer {
  LivePlayer(Module& song, uint8_t outputDevice, HostMidiOpener openMidi);
  ~LivePlayer();
  // Plays the song once; true when it started and ended by itself within ten seconds.
  bool playToTheEnd();

  Module& module;
  Engine engine;
  ConfigBlock config = ConfigBlock::shipped();
  EditorState editor;
  std::ostringstream said;
  LineDialog dialog{said};
  NoCursor cursor;
  std::unique_ptr<LiveSystem> live;
  std::unique_ptr<PlayControl> play;
};

}  // namespace rux::test
