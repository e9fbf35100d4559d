// Playing on the audio thread or the timer thread while the editor's thread edits the song,
// the volumes and the track switches and reads the play status: nothing may race.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "engine/play_control.h"
#include "midi_song.h"
#include "song_files.h"

namespace rux::test {
namespace {

// Plays the short song on repeat through the given SDL driver ("dummy" has a callback
// thread; an unknown driver leaves the timer thread) and edits it meanwhile.
void editWhilePlaying(const char* audioDriver, uint8_t outputDevice) {
  setenv("SDL_AUDIODRIVER", audioDriver, 1);
  Module module = shortSong(16);
  LivePlayer player(module, outputDevice, [](MidiInputQueue&) { return std::unique_ptr<HostMidiPort>(); });
  Engine& engine = player.engine;
  PlayControl& play = *player.play;
  ASSERT_EQ(play.startPlay(1, 0), PlayStart::PLAYING) << player.said.str();

  uint32_t ticksSeen = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
    {
      // What the pattern editor does to a row, and the volume dialog to the tables.
      std::lock_guard lock(engine.mutex());
      NoteEvent e = module.event(1, i % 16, i % 4);
      e.setNote(uint8_t(0x30 + i % 24));
      e.setSample(uint8_t(i % 2));
      module.setEvent(1, i % 16, i % 4, e);
      if (i % 7 == 0) engine.buildVolumeTables(uint8_t(50 + i % 150));
    }
    module.samples[1].volume = uint8_t(40 + i % 60);
    play.rescaleSamples();
    play.setTrackEnabled(1 + i % 4, i % 3 != 0);
    const PlayReadouts r = play.readouts();
    EXPECT_TRUE(r.playing);
    ticksSeen = r.elapsedTicks;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  play.stopPlay();
  EXPECT_FALSE(play.isPlaying());
  EXPECT_GT(ticksSeen, 0u) << "the song advanced in real time";
  unsetenv("SDL_AUDIODRIVER");
}

TEST(LivePlaybackThreads, EditingWhileTheAudioCallbackPlays) { editWhilePlaying("dummy", 1); }

TEST(LivePlaybackThreads, EditingWhileTheTimerThreadPlays) { editWhilePlaying("no-such-driver", 1); }

TEST(LivePlaybackThreads, StereoOnTheAudioCallback) { editWhilePlaying("dummy", 6); }

}  // namespace
}  // namespace rux::test
