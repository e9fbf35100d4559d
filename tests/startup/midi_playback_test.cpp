// A small song played on MIDI outputs in real time, through the PC hardware model, to a
// recording host port: the MPU-401 (device 13) and the Sound Blaster's MIDI port (17).
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/output_codes.h"
#include "midi_song.h"
#include "tests/support/song_builder.h"

namespace rux::test {
namespace {

std::vector<MidiMessage> playOn(uint8_t outputDevice) {
  Module song = midiSong();
  RecordingPort* recorder = nullptr;
  LivePlayer player(song, outputDevice, [&recorder](MidiInputQueue&) {
    auto port = std::make_unique<RecordingPort>();
    recorder = port.get();
    return port;
  });
  EXPECT_TRUE(player.playToTheEnd()) << player.said.str();
  return recorder ? recorder->sent : std::vector<MidiMessage>{};
}

TEST(MidiPlayback, MpuSendsTheSongsMessagesInOrder) { EXPECT_EQ(playOn(OUTPUT_MPU), midiSongMessages()); }

TEST(MidiPlayback, SoundBlasterMidiSendsTheSameMessages) { EXPECT_EQ(playOn(OUTPUT_SB_MIDI), midiSongMessages()); }

// A note typed while nothing plays, on both MIDI outputs: its note-on, and after a row in
// real time its note-off; nothing else is sent (no programs, no volumes).
TEST(MidiPlayback, ATypedNoteSendsItsNoteOnAndItsNoteOff) {
  for (uint8_t output : {OUTPUT_MPU, OUTPUT_SB_MIDI}) {
    SCOPED_TRACE(int(output));
    Module song = midiSong();
    RecordingPort* recorder = nullptr;
    LivePlayer player(song, output, [&recorder](MidiInputQueue&) {
      auto port = std::make_unique<RecordingPort>();
      recorder = port.get();
      return port;
    });
    player.play->previewNote(2, note(0x40, 1, 0, 0, 32), PlayControl::Clock::now());
    auto heard = [&player] {
      std::lock_guard lock(player.engine.mutex());
      return player.engine.previewing();
    };
    for (int i = 0; i < 200 && heard(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    player.play->closeIdlePreview(PlayControl::Clock::now() + PlayControl::PREVIEW_HOLD);
    ASSERT_NE(recorder, nullptr);
    // Slot 1 plays its fixed note C3 (MIDI note 36) on channel 2, velocity 2 × 32 − 1.
    EXPECT_EQ(recorder->sent, (std::vector<MidiMessage>{{0x92, 36, 63}, {0x92, 36, 0}}));
  }
}

TEST(MidiPlayback, WithoutAMidiSystemTheMpuDoesNotRespond) {
  Module song = midiSong();
  LivePlayer player(song, OUTPUT_MPU, [](MidiInputQueue&) { return std::unique_ptr<HostMidiPort>(); });
  EXPECT_FALSE(player.playToTheEnd());
  EXPECT_EQ(player.said.str(), "MPU does not respond.\n");
}

}  // namespace
}  // namespace rux::test
