// A note recorded into the row that plays starts on its track at once, as its row would start
// it: on RUX's rows, on a song's own ticks, and on MIDI; a note off silences the track, and
// nothing happens while no song plays or on a muted track.
#include <gtest/gtest.h>

#include "song_fixture.h"

namespace rux::test {
namespace {

constexpr uint8_t C4 = 0x40, G5 = 0x57;
constexpr uint16_t MPU_DATA = 0x330;

struct LiveNote : ::testing::Test {
  Song s;
  void SetUp() override {
    s.layout({{1, 8}});
    s.flatSample(2, 4000, 200);
  }
  // The event typed: a note of sample 2 with an effect that its row would run (a tempo change).
  static NoteEvent typed(uint8_t noteByte, uint8_t volume = 0x20) { return note(noteByte, 2, EFFECT_A, 3, volume); }
};

TEST_F(LiveNote, StartsOnItsTrackAtOnce) {
  s.start();
  const uint16_t rowLength = s.engine.rowLength();
  s.engine.playNoteNow(3, typed(G5));
  EXPECT_EQ(s.voice(3).state, VOICE_SOUNDING);
  EXPECT_EQ(s.voice(3).sampleNumber, 2);
  EXPECT_EQ(s.voice(3).step, s.engine.steps.noteStep[G5]);
  EXPECT_EQ(s.voice(3).volume, 0x20);
  EXPECT_EQ(s.engine.rowLength(), rowLength);  // the cell's effect is its row's
  EXPECT_EQ(s.voice(1).state, VOICE_SILENT);
  s.engine.playNoteNow(3, note(NOTE_OFF));
  EXPECT_EQ(s.voice(3).state, VOICE_SILENT);
  // A muted track stays silent; no song, no note.
  s.engine.setTrackEnabled(2, false);
  s.engine.playNoteNow(2, typed(C4));
  EXPECT_EQ(s.voice(2).state, VOICE_MUTED);
  s.engine.engineStop();
  s.engine.playNoteNow(1, typed(C4));
  EXPECT_EQ(s.voice(1).state, VOICE_SILENT);
}

TEST_F(LiveNote, OnASongsOwnTicks) {
  s.module.header.amigaPeriods = SONG_TICKS_PROTRACKER;
  s.start();
  ASSERT_TRUE(s.engine.songTicks());
  s.engine.playNoteNow(4, typed(C4));
  EXPECT_EQ(s.voice(4).state, VOICE_SOUNDING);
  EXPECT_EQ(s.voice(4).sampleNumber, 2);
  EXPECT_EQ(s.engine.songSpeed(), 6);  // A 03 was not run
}

TEST_F(LiveNote, OnMidiANoteOnAndItsNoteOff) {
  s.module.samples[2].midiFlags = 4;
  s.start(KIND_MIDI, 0, 16);
  s.hardware.clear();
  s.engine.playNoteNow(1, typed(C4, 0x40));
  // Channel 5's last note off (its own note 64 since the start), then C4: MIDI note 60 at 127.
  EXPECT_EQ(s.hardware.valuesAt(MPU_DATA), (std::vector<uint8_t>{0x94, 64, 0, 0x94, 60, 127}));
  s.hardware.clear();
  s.engine.playNoteNow(1, note(NOTE_OFF));
  EXPECT_EQ(s.hardware.valuesAt(MPU_DATA), (std::vector<uint8_t>{0x94, 60, 0}));
  EXPECT_EQ(s.voice(1).state, VOICE_SILENT);
}

}  // namespace
}  // namespace rux::test
