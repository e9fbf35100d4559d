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

// Notes typed one after another while nothing plays, heard on the audio thread or the timer
// thread, with tracks switched, a song started and stopped now and then and the preview's
// output let go: nothing may race, and each note's ticks run in real time.
void previewWhileTyping(const char* audioDriver, uint8_t outputDevice) {
  setenv("SDL_AUDIODRIVER", audioDriver, 1);
  Module module = shortSong(16);
  LivePlayer player(module, outputDevice, [](MidiInputQueue&) { return std::unique_ptr<HostMidiPort>(); });
  PlayControl& play = *player.play;
  auto heard = [&] {
    std::lock_guard lock(player.engine.mutex());
    return player.engine.previewing();
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
    play.previewNote(1 + i % 4, note(uint8_t(0x30 + i % 24), uint8_t(i % 2)), PlayControl::Clock::now());
    if (i % 5 == 0) play.setTrackEnabled(1 + i % 4, i % 3 != 0);
    if (i % 17 == 16) {
      EXPECT_EQ(play.startPlay(1, 0), PlayStart::PLAYING);
      EXPECT_FALSE(heard());
      play.stopPlay();
    }
    play.closeIdlePreview(PlayControl::Clock::now());
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  for (int t = 1; t <= 4; ++t) play.setTrackEnabled(t, true);
  play.previewNote(1, note(0x40, 0), PlayControl::Clock::now());
  EXPECT_TRUE(heard());
  // A row of the song lasts about 16 ms: the note ends by itself.
  for (int i = 0; i < 100 && heard(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(heard()) << "the preview's ticks ran";
  EXPECT_EQ(play.closeIdlePreview(PlayControl::Clock::now() + PlayControl::PREVIEW_HOLD), std::nullopt);
  EXPECT_FALSE(player.live->playback.audioOpen());
  unsetenv("SDL_AUDIODRIVER");
}

TEST(LivePlaybackThreads, EditingWhileTheAudioCallbackPlays) { editWhilePlaying("dummy", 1); }

TEST(LivePlaybackThreads, PreviewsOnTheAudioCallback) { previewWhileTyping("dummy", 1); }

TEST(LivePlaybackThreads, PreviewsOnTheTimerThread) { previewWhileTyping("no-such-driver", 6); }

TEST(LivePlaybackThreads, EditingWhileTheTimerThreadPlays) { editWhilePlaying("no-such-driver", 1); }

TEST(LivePlaybackThreads, StereoOnTheAudioCallback) { editWhilePlaying("dummy", 6); }

}  // namespace
}  // namespace rux::test
