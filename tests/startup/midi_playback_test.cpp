// A small song played on MIDI outputs in real time, through the PC hardware model, to a
// recording host port: the MPU-401 (device 13) and the Sound Blaster's MIDI port (17).
#include <gtest/gtest.h>

#include "engine/output_codes.h"
#include "midi_song.h"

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

TEST(MidiPlayback, WithoutAMidiSystemTheMpuDoesNotRespond) {
  Module song = midiSong();
  LivePlayer player(song, OUTPUT_MPU, [](MidiInputQueue&) { return std::unique_ptr<HostMidiPort>(); });
  EXPECT_FALSE(player.playToTheEnd());
  EXPECT_EQ(player.said.str(), "MPU does not respond.\n");
}

}  // namespace
}  // namespace rux::test
