/*
 * Checks how the engine walks a song's order list and pattern rows, and what the cells of a row do
 * to the voices. A test fills a Song with patterns and cells, calls start, which plays the first
 * row itself, then moves on by rows or ticks and reads the cursor and voices. Layout and cells are
 * set before the start, since the start already reads them. Timing is checked through the number
 * of ticks run, which stops growing when the song ends.
 */
#include <gtest/gtest.h>

#include "song_fixture.h"

namespace rux::test {
namespace {

// The high half of a note byte is the octave and the low half the semitone within it, so 0x42 is
// two semitones above 0x40.
constexpr uint8_t C4 = 0x40;
constexpr uint8_t D4 = 0x42;

TEST(Sequencer, EmptyFirstPositionDoesNotStartOrTouchTheDevice) {
  Song s;
  // A 0 in the order list ends the song, so here it ends before its first row.
  s.module.orderList[1] = 0;
  s.start();
  EXPECT_FALSE(s.engine.isPlaying());
  EXPECT_TRUE(s.hardware.writes.empty());
  EXPECT_EQ(s.run(100), 0u);
}

TEST(Sequencer, FirstRowIsPlayedByTheStart) {
  Song s;
  s.layout({{1, 4}});
  s.flatSample(0, 1000, 200);
  s.set(1, 0, 1, note(C4, 0));
  s.start();
  EXPECT_TRUE(s.engine.isPlaying());
  EXPECT_EQ(s.engine.playPosition(), 1);
  // playRow counts from 1 and names the row to be played next: 2 while the first row sounds.
  EXPECT_EQ(s.engine.playRow(), 2);
  EXPECT_EQ(s.voice(1).state, VOICE_SOUNDING);
  // Steps are in 1/256 of a sample byte per tick, so 256 moves the voice one byte a tick.
  EXPECT_EQ(s.voice(1).step, 256);
  s.runRow();
  EXPECT_EQ(s.engine.playRow(), 3);
  // Two rows have been played by now, but the one played by the start is not counted.
  EXPECT_EQ(s.engine.takeRowCount(), 1u);
}

TEST(Sequencer, SongEndsAfterItsLastPositionAndRunTicksSaysHowManyRan) {
  Song s;
  s.layout({{1, 2}});
  s.start(KIND_JDAC, 0, 100);
  // Row 0 at the start, row 1 at tick 100, the end row at tick 200 ends the song.
  EXPECT_EQ(s.run(1000), 200u);
  EXPECT_FALSE(s.engine.isPlaying());
  EXPECT_EQ(s.run(10), 0u);
}

TEST(Sequencer, OnePatternWithRepeatLoopsForever) {
  Song s;
  s.layout({{1, 2}});
  s.start(KIND_JDAC, 1, 50);
  EXPECT_EQ(s.run(100000), 100000u);
  EXPECT_TRUE(s.engine.isPlaying());
  EXPECT_EQ(s.engine.playPosition(), 1);
}

// The last position's row begins at tick 254 × 10 = 2540, and its end row stops the song at 2550.
TEST(Sequencer, SongEndsAfterPosition255EvenWhenAllAreFilled) {
  Song s;
  s.layout({{1, 1}});
  for (int i = 1; i <= 255; ++i) s.module.orderList[i] = 1;
  s.start(KIND_JDAC, 0, 10);
  // 255 positions of one row each: the end row of each moves on at once.
  EXPECT_EQ(s.run(100000), 2550u);
  EXPECT_FALSE(s.engine.isPlaying());
}

TEST(Sequencer, PatternEndPlaysTheNextPatternsFirstRowAtOnce) {
  Song s;
  s.layout({{1, 1}, {2, 3}});
  s.module.orderList[2] = 2;
  s.flatSample(0, 1000, 200);
  s.set(2, 0, 1, note(D4, 0));
  s.start();
  s.runRow();  // the end row of pattern 1
  EXPECT_EQ(s.engine.playPosition(), 2);
  EXPECT_EQ(s.engine.playRow(), 2);
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[D4]);
}

TEST(Sequencer, EmptyFirstPatternStartsOnTheFirstRowOfTheNext) {
  Song s;
  s.layout({{1, 0}, {2, 3}});
  s.module.orderList[2] = 2;
  s.start();
  EXPECT_EQ(s.engine.playPosition(), 2);
  EXPECT_EQ(s.engine.playRow(), 2);
}

// With repeat on and no row anywhere, the search for a row to play would go round the order list
// without end, so the start has to give up.
TEST(Sequencer, SongOfEmptyPatternsWithRepeatStopsInsteadOfMovingForever) {
  Song s;
  s.layout({});
  s.start(KIND_JDAC, 1);
  EXPECT_FALSE(s.engine.isPlaying());
}

TEST(Sequencer, EmptyCellResetsAFixedVolumeButLeavesASlide) {
  Song s;
  s.layout({{1, 4}});
  s.flatSample(0, 1000, 200, 0, 1000);
  s.set(1, 0, 1, note(C4, 0, 0, 0, 30));
  s.set(1, 0, 2, note(C4, 0, 4, 0x01));
  s.start();
  EXPECT_EQ(s.voice(1).volume, 30);
  s.runRow();
  s.runRow();  // two rows of empty cells
  EXPECT_EQ(s.voice(1).volume, 64);
  EXPECT_LT(s.voice(2).volume, 64);  // the slide on track 2 ran on
  EXPECT_EQ(s.voice(2).slide.downPeriod, 1);
}

TEST(Sequencer, NoteWithoutEffectStopsVibratoAndPortamento) {
  Song s;
  s.layout({{1, 4}});
  s.flatSample(0, 1000, 200, 0, 1000);
  s.set(1, 0, 1, note(C4, 0, 8, 0x44));
  s.set(1, 1, 1, effectOnly(5, 3));
  s.set(1, 2, 1, note(D4, 0));
  s.start();
  s.runRow();
  // The portamento came in a cell without a note, which leaves the vibrato of the row before
  // running.
  EXPECT_EQ(s.voice(1).vibrato.depth, 4);
  EXPECT_EQ(s.voice(1).porta.downSpeed, 3);
  s.runRow();
  EXPECT_EQ(s.voice(1).vibrato.depth, 0);
  EXPECT_EQ(s.voice(1).vibrato.speed, 0);
  EXPECT_EQ(s.voice(1).porta.downSpeed, 0);
  // The new note takes its step from the table, so nothing of the earlier bending remains in the
  // pitch.
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[D4]);
}

TEST(Sequencer, NoteOffOnAMutedTrackDoesNothingAndTheNoteDoesNotComeBack) {
  Song s;
  s.layout({{1, 4}});
  s.flatSample(0, 1000, 200, 0, 1000);
  s.set(1, 0, 1, note(C4, 0));
  s.set(1, 1, 1, note(NOTE_OFF));
  s.start();
  s.engine.setTrackEnabled(1, false);
  s.runRow();
  EXPECT_EQ(s.voice(1).state, VOICE_MUTED);
  s.engine.setTrackEnabled(1, true);
  EXPECT_EQ(s.voice(1).state, VOICE_SILENT);
  s.runRow();
  EXPECT_EQ(s.voice(1).state, VOICE_SILENT);
}

// Each break moves on from where the one before it left the position: 1 to 2 on track 1, then 2 to
// 3 on track 2.
TEST(Sequencer, TwoBreaksInOneRowSkipAPosition) {
  Song s;
  s.layout({{1, 4}, {2, 4}, {3, 4}});
  s.module.orderList[2] = 2;
  s.module.orderList[3] = 3;
  s.set(1, 1, 1, effectOnly(3, 0));
  s.set(1, 1, 2, effectOnly(3, 0));
  s.start();
  s.runRow();
  EXPECT_EQ(s.engine.playPosition(), 3);
  // The target's first row is still to come: it waits for the next row tick while the row with the
  // breaks sounds.
  EXPECT_EQ(s.engine.playRow(), 1);
}

// Tracks are taken in order, so track 1's jump sets position 2 first and track 2's break then
// moves on to 3.
TEST(Sequencer, BreakAfterJumpAdvancesFromTheJumpedPosition) {
  Song s;
  s.layout({{1, 4}, {2, 4}, {3, 4}, {4, 4}});
  for (int i = 2; i <= 4; ++i) s.module.orderList[i] = uint8_t(i);
  s.set(1, 1, 1, effectOnly(2, 2));
  s.set(1, 1, 2, effectOnly(3, 0));
  s.start();
  s.runRow();
  EXPECT_EQ(s.engine.playPosition(), 3);
  EXPECT_EQ(s.engine.songCursor().nextRow, s.module.patterns[3].segment);
}

TEST(Sequencer, JumpKeepsTheNoteOfItsEventAndTheRestOfTheRow) {
  Song s;
  s.layout({{1, 4}, {2, 4}});
  s.module.orderList[2] = 2;
  s.flatSample(0, 1000, 200, 0, 1000);
  s.set(1, 1, 1, note(C4, 0, 2, 2));
  s.set(1, 1, 2, note(D4, 0));
  s.start();
  s.runRow();
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[C4]);
  EXPECT_EQ(s.voice(2).step, s.engine.steps.noteStep[D4]);
  EXPECT_EQ(s.engine.playPosition(), 2);
  EXPECT_EQ(s.engine.playRow(), 1);
}

TEST(Sequencer, JumpOrBreakThatEndsTheSongPlaysItsRowToTheEnd) {
  // The row of the jump or break plays all its notes for its whole length; the song ends on
  // the next row tick.
  for (uint8_t effect : {uint8_t(2), uint8_t(3)}) {
    Song s;
    s.layout({{1, 4}});
    s.flatSample(0, 1000, 200, 0, 1000);
    // Only position 1 is filled, so both the jump to position 9 and the break to position 2 land
    // on an empty one.
    s.set(1, 1, 1, effectOnly(effect, 9));
    s.set(1, 1, 2, note(C4, 0));
    s.start();
    s.runRow();
    ASSERT_TRUE(s.engine.isPlaying()) << int(effect);
    EXPECT_EQ(s.voice(2).state, VOICE_SOUNDING);
    s.hardware.clear();
    EXPECT_EQ(s.run(99), 99u);
    EXPECT_TRUE(s.engine.isPlaying());
    std::vector<uint8_t> out = s.hardware.valuesAt(0x378);
    ASSERT_EQ(out.size(), 99u);
    EXPECT_GT(out.back(), 128) << "track 2's note sounds through the row";
    EXPECT_EQ(s.run(10), 1u) << "the song ends on the next row tick";
    EXPECT_FALSE(s.engine.isPlaying());
    EXPECT_EQ(s.voice(2).state, VOICE_SILENT);
  }
}

TEST(Sequencer, PlayingTimeCountsTheLastRowOfASongThatEndsOnABreak) {
  Song s;
  s.layout({{1, 4}});
  s.set(1, 2, 1, effectOnly(3, 0));
  s.start();
  // Rows begin at ticks 0, 100 and 200; the break is on the third, which keeps its full length,
  // giving 300.
  EXPECT_EQ(playUntilRepeat(s.engine, 100000, [&](uint32_t n) { return s.engine.skipTicks(n); }), 300u);
}

// Unlike the end row of a pattern, which plays the next row in the same tick, a break leaves the
// first row for the following row tick.
TEST(Sequencer, BreakPastTheEndWithRepeatStartsOverOnTheNextRowTick) {
  Song s;
  s.layout({{1, 4}});
  s.set(1, 2, 1, effectOnly(3, 0));
  s.start(KIND_JDAC, 1);
  s.runRow();
  s.runRow();
  EXPECT_TRUE(s.engine.isPlaying());
  EXPECT_EQ(s.engine.playPosition(), 1);
  EXPECT_EQ(s.engine.playRow(), 1);
  s.runRow();
  EXPECT_EQ(s.engine.playRow(), 2);
}

TEST(Sequencer, PlayPatternPlaysOnlyThatPatternOnce) {
  Song s;
  s.layout({{1, 4}, {7, 2}});
  s.module.orderList[2] = 1;
  // The last argument picks the pattern by its segment; the order list, filled at positions 1 and
  // 2, then plays no part, and two rows of 100 ticks give 200.
  s.start(KIND_JDAC, 0, 100, 320, s.module.patterns[7].segment);
  EXPECT_EQ(s.run(100000), 200u);
}

TEST(Sequencer, ALoadReplacingTheArenaStoreIsSeenAtTheNextRun) {
  Song s;
  s.layout({{1, 8}});
  s.flatSample(0, 1000, 200, 0, 1000);
  s.set(1, 1, 1, note(C4, 0));
  s.start();
  s.run(10);
  // A loader moves a freshly read module in: the arena object stays, its store is new.
  Module fresh(1, 20000);
  NoteEvent d4 = note(D4, 0);
  // A row is four cells of 4 bytes, 16 bytes or one segment, so segment + 1 is the second row. The
  // address comes from the old module because the running cursor still points there; the engine
  // must look it up in the arena's present store, or it would miss the D4.
  d4.toBytes(fresh.arena.span(toLinear(s.module.patterns[1].segment + 1, 0), 4).data());
  s.module = std::move(fresh);
  s.runRow();
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[D4]);
}

}  // namespace
}  // namespace rux::test
