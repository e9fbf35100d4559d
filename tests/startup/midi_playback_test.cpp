// A small song played on MIDI outputs in real time, through the PC hardware model, to a
// recording host port: the MPU-401 (device 13) and the Sound Blaster's MIDI port (17).
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/output_codes.h"
#include "engine/play_control.h"
#include "engine/sample_table.h"
#include "midi_song.h"
#include "model/editor_state.h"
#include "startup/live_system.h"
#include "startup/stdout_dialog.h"

namespace rux::test {
namespace {

class RecordingPort : public HostMidiPort {
 public:
  void send(std::span<const uint8_t> bytes) override { sent.emplace_back(bytes.begin(), bytes.end()); }
  std::vector<MidiMessage> sent;
};

class NoCursor : public EditCursor {
 public:
  void hideEditCursor() override {}
  void showEditCursor() override {}
};

// Plays the song once on an output and returns what the host port received.
std::vector<MidiMessage> playOn(uint8_t outputDevice) {
  Module module = midiSong();
  Engine engine(module.arena);
  ConfigBlock config = ConfigBlock::shipped();
  config.setOutputDevice(outputDevice);
  const OutputSelection s = *outputSelectionFor(outputDevice, config.sbPort());
  engine.selectOutput(s.kind, s.port1, s.port2);
  RecordingPort* recorder = nullptr;
  LiveSystem live(engine, config, [&recorder](MidiInputQueue&) {
    auto port = std::make_unique<RecordingPort>();
    recorder = port.get();
    return port;
  });
  {
    std::lock_guard lock(engine.mutex());
    sendSampleTable(module, engine);
  }
  EditorState editor;
  std::ostringstream said;
  StdoutDialog dialog(said);
  NoCursor cursor;
  PlayControl play({module, engine, config, editor, dialog, cursor, live.midi, live.playback});
  EXPECT_EQ(play.startPlay(0, 0), PlayStart::PLAYING) << said.str();
  for (int i = 0; i < 1000 && play.isPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(play.isPlaying()) << "the song ends by itself";
  play.noticeEnd();
  return recorder ? recorder->sent : std::vector<MidiMessage>{};
}

TEST(MidiPlayback, MpuSendsTheSongsMessagesInOrder) { EXPECT_EQ(playOn(OUTPUT_MPU), midiSongMessages()); }

TEST(MidiPlayback, SoundBlasterMidiSendsTheSameMessages) { EXPECT_EQ(playOn(OUTPUT_SB_MIDI), midiSongMessages()); }

}  // namespace
}  // namespace rux::test
