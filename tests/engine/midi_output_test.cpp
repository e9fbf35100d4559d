#include <gtest/gtest.h>

#include <cmath>

#include "song_fixture.h"

namespace rux::test {
namespace {

constexpr uint8_t C4 = 0x40;
constexpr uint16_t MPU_DATA = 0x330;
constexpr uint16_t SB_DSP = 0x22C;

// A MIDI song: rows of 16 ticks; sample 1 on channel 3, sample 2 on channel 3 too, sample 3
// not on MIDI, sample 4 on channel 10 with the fixed note C4.
struct MidiSong : Song {
  MidiSong() {
    layout({{1, 8}, {2, 8}});
    module.orderList[2] = 2;
    module.samples[1].midiFlags = 2;
    module.samples[2].midiFlags = 2;
    module.samples[3].midiFlags = 0x80;
    module.samples[4].midiFlags = 9;
    module.samples[4].midiNote = 0x40;
  }
  void begin(uint8_t repeat = 0) { start(KIND_MIDI, repeat, 16); }
  // The bytes sent to the MPU's data port since the last call.
  std::vector<uint8_t> sent() {
    auto bytes = hardware.valuesAt(MPU_DATA);
    hardware.clear();
    return bytes;
  }
};

// A song on its own ticks (an imported MOD): A is ProTracker's speed or bpm, and a row lasts
// speed × 2.5 / bpm seconds of the timer's ticks.
TEST(MidiOutput, RowsOfASongOnItsOwnTicks) {
  MidiSong s;
  s.module.header.amigaPeriods = SONG_TICKS_PROTRACKER;
  NoteEvent speed = EMPTY_EVENT, bpm = EMPTY_EVENT;
  speed.setEffect(EFFECT_A);
  speed.setParameter(3);
  bpm.setEffect(EFFECT_A);
  bpm.setParameter(150);
  s.set(1, 1, 2, speed);
  s.set(1, 2, 2, bpm);
  s.begin();
  const double ticksPerSecond = double(PIT_CLOCK) / s.engine.timerDivisor();
  s.runRow();
  EXPECT_EQ(s.engine.ticksToNextRow(), uint32_t(std::lround(3 * 2.5 / 125 * ticksPerSecond)));
  s.runRow();
  EXPECT_EQ(s.engine.ticksToNextRow(), uint32_t(std::lround(3 * 2.5 / 150 * ticksPerSecond)));
}

TEST(MidiOutput, NoteOnSwitchesOffTheChannelsLastNoteFirst) {
  MidiSong s;
  s.set(1, 0, 1, note(C4, 1));
  s.begin();
  // The last note on channel 3 (its own status 0x92, note 64 since the program started) goes
  // off, then C4 (MIDI note 60, one octave above the editor's numbering) with velocity 127.
  EXPECT_EQ(s.sent(), (std::vector<uint8_t>{0x92, 64, 0, 0x92, 60, 127}));
  EXPECT_EQ(s.engine.lastNote(2).note, 60);
}

TEST(MidiOutput, TwoTracksOnOneChannelSwitchEachOtherOff) {
  MidiSong s;
  s.set(1, 0, 1, note(C4, 1));
  s.set(1, 0, 2, note(0x42, 2));
  s.begin();
  EXPECT_EQ(s.sent(), (std::vector<uint8_t>{0x92, 64, 0, 0x92, 60, 127, 0x92, 60, 0, 0x92, 62, 127}));
}

TEST(MidiOutput, VelocityFollowsTheEventVolume) {
  struct Case {
    uint8_t volume;
    uint8_t velocity;
  };
  for (const Case& c : {Case{64, 127}, Case{1, 1}, Case{0, 0}, Case{32, 63}, Case{100, 127}}) {
    MidiSong s;
    s.set(1, 0, 1, note(C4, 1, 0, 0, c.volume));
    s.begin();
    EXPECT_EQ(s.sent().back(), c.velocity) << int(c.volume);
  }
}

TEST(MidiOutput, FixedNoteAndSamplesWithoutChannel) {
  MidiSong s;
  s.set(1, 0, 1, note(0x23, 4));
  s.set(1, 0, 2, note(C4, 3));
  s.begin();
  // The fixed note C4 is MIDI note 48 whatever the event's note; sample 3 sends nothing.
  EXPECT_EQ(s.sent(), (std::vector<uint8_t>{0x99, 64, 0, 0x99, 48, 127}));
  EXPECT_EQ(s.voice(2).sampleNumber, 3);
}

TEST(MidiOutput, NotesAboveTheMidiRangeAreNotSent) {
  MidiSong s;
  s.set(1, 0, 1, note(0x98, 1));  // G#9: MIDI note 128
  s.begin();
  EXPECT_EQ(s.sent(), (std::vector<uint8_t>{0x92, 64, 0}));
}

TEST(MidiOutput, NoteOffSendsTheVoicesLastNoteWithVelocityZero) {
  MidiSong s;
  s.set(1, 0, 1, note(C4, 1));
  s.set(1, 1, 1, note(NOTE_OFF));
  s.begin();
  s.sent();
  s.runRow();
  EXPECT_EQ(s.sent(), (std::vector<uint8_t>{0x92, 60, 0}));
  EXPECT_EQ(s.voice(1).state, VOICE_SILENT);
}

TEST(MidiOutput, BreakOnTrackTwoDropsItsNoteAndTheFollowingTracksPlayTheNewPattern) {
  MidiSong s;
  s.set(1, 1, 1, note(0x41, 1));
  s.set(1, 1, 2, note(0x42, 4, 3, 0));
  s.set(1, 1, 3, note(0x43, 1));
  s.set(2, 0, 2, note(0x44, 4));
  s.set(2, 0, 3, note(0x45, 1));
  s.begin();
  s.sent();
  s.runRow();
  // Track 1 plays the old row (C#4, MIDI 61), track 2 the new pattern's (the fixed note 48),
  // track 3 the new pattern's F4 (65) instead of the old row's D#4.
  EXPECT_EQ(s.sent(),
            (std::vector<uint8_t>{0x92, 64, 0, 0x92, 61, 127, 0x99, 64, 0, 0x99, 48, 127, 0x92, 61, 0, 0x92, 65, 127}));
  EXPECT_EQ(s.engine.playPosition(), 2);
  EXPECT_EQ(s.engine.playRow(), 2);
}

// Alt-1..Alt-4 on MIDI: the instrument would hold the track's note until Stop.
TEST(MidiOutput, ATrackSwitchedOffLetsItsNoteGo) {
  MidiSong s;
  s.set(1, 0, 1, note(C4, 1));
  s.set(1, 0, 2, note(0x42, 4));
  s.set(1, 1, 3, note(0x43, 1));
  s.begin();
  s.sent();
  s.engine.setTrackEnabled(1, false);
  EXPECT_EQ(s.sent(), (std::vector<uint8_t>{0x92, 60, 0}));
  // A track that has sent no note sends nothing; switched on and off again, nothing more.
  s.engine.setTrackEnabled(4, false);
  s.engine.setTrackEnabled(1, true);
  s.engine.setTrackEnabled(1, false);
  EXPECT_TRUE(s.sent().empty());
  // Track 3's note on channel 3 has since switched off track 1's; switching track 1 off again
  // after switching it on must not cut track 3's note.
  s.engine.setTrackEnabled(1, true);
  s.runRow();
  s.sent();
  s.engine.setTrackEnabled(1, false);
  EXPECT_TRUE(s.sent().empty());
  s.engine.setTrackEnabled(3, false);
  EXPECT_EQ(s.sent(), (std::vector<uint8_t>{0x92, 63, 0}));
  // The fixed-note track on channel 10.
  s.engine.setTrackEnabled(2, false);
  EXPECT_EQ(s.sent(), (std::vector<uint8_t>{0x99, 48, 0}));
}

TEST(MidiOutput, SetTempoTakesTicksAndZeroMeans65536) {
  MidiSong s;
  s.set(1, 1, 1, effectOnly(1, 40));
  s.set(1, 2, 1, effectOnly(1, 0));
  s.begin();
  s.runRow();
  EXPECT_EQ(s.engine.ticksToNextRow(), 40u);
  s.runRow();
  EXPECT_EQ(s.engine.ticksToNextRow(), 65536u);
}

TEST(MidiOutput, SongEndSwitchesOffEveryChannelThenTheVoicesNote) {
  MidiSong s;
  s.module.orderList[2] = 0;
  s.set(1, 7, 1, note(C4, 1));
  s.begin();
  s.sent();
  EXPECT_EQ(s.run(1000), 16u * 8);
  EXPECT_FALSE(s.engine.isPlaying());
  auto bytes = s.sent();
  ASSERT_EQ(bytes.size(), 6u + 16 * 3 + 3);
  // The last note on channel 3 (60) and the 15 other channels' remembered notes.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 6 + 6, bytes.begin() + 6 + 9), (std::vector<uint8_t>{0x92, 60, 0}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 3, bytes.end()), (std::vector<uint8_t>{0x92, 60, 0}));
}

TEST(MidiOutput, MidiTicksAreMarkedAndSendNothingBetweenRows) {
  MidiSong s;
  s.begin(1);
  s.hardware.clear();
  s.run(48);
  EXPECT_EQ(s.hardware.ticks().size(), 48u);
  EXPECT_TRUE(s.hardware.valuesAt(MPU_DATA).empty());
}

TEST(MidiOutput, MpuWaitsForStatusBitSixAndSoundBlasterSendsTheMidiCommand) {
  MidiSong mpu;
  mpu.set(1, 0, 1, note(C4, 1));
  mpu.hardware.answer = [](uint16_t port) -> uint8_t { return port == 0x331 ? 0x80 : 0xFF; };
  mpu.begin();
  EXPECT_EQ(mpu.sent(), (std::vector<uint8_t>{0x92, 64, 0, 0x92, 60, 127}));

  Song sb;
  sb.layout({{1, 4}});
  sb.module.samples[1].midiFlags = 2;
  sb.set(1, 0, 1, note(C4, 1));
  sb.engine.selectOutput(KIND_MIDI, SB_DSP, SB_DSP);
  sb.hardware.answer = [](uint16_t port) -> uint8_t { return port == SB_DSP ? 0x7F : 0xFF; };
  startSong(sb.module, sb.engine,
            {.pHertz = sb.pHertz, .iHertz = sb.iHertz, .timing = PlayTiming{16, 1551, 42, 15, 1}});
  auto bytes = sb.hardware.valuesAt(SB_DSP);
  ASSERT_EQ(bytes.size(), 12u);
  for (std::size_t i = 0; i < bytes.size(); i += 2) EXPECT_EQ(bytes[i], 0x38);
  EXPECT_EQ(bytes[7], 0x92);
}

TEST(MidiOutput, AnInterfaceThatNeverTakesABytePlaysOnWithoutIt) {
  MidiSong s;
  s.set(1, 0, 1, note(C4, 1));
  s.hardware.answer = [](uint16_t) -> uint8_t { return 0xFF; };
  s.begin();
  EXPECT_EQ(s.hardware.reads.size(), 6u * STATUS_READ_LIMIT);
  EXPECT_TRUE(s.sent().empty());
  EXPECT_TRUE(s.engine.isPlaying());
}

}  // namespace
}  // namespace rux::test
