// A song started from a place: the first row read is the place's, the song goes on from there,
// and the lead it reports is the time and the rows the song takes from its first row to that
// row, as playing it from the start counts them (a tempo change on the way included).
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/song_setup.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

constexpr uint16_t PHERTZ = 10026;
constexpr uint16_t IHERTZ = 8448;

// Pattern 1 of 64 rows with effect A (tempo entry 40) on row 10, pattern 2 of 64 rows and
// pattern 3 of 8; the order list 1, 2, 3; every row's track 2 tells its pattern and row by its
// note.
struct PlacedSong : ::testing::Test {
  Module module;
  void SetUp() override {
    test::layoutPatterns(module, [](int p) { return p == 1 || p == 2 ? 64 : p == 3 ? 8 : 0; });
    for (int p = 1; p <= 3; ++p) {
      module.orderList[p] = uint8_t(p);
      for (uint32_t r = 0; r < module.patterns[p].rows; ++r)
        module.setEvent(p, r, 1, test::note(uint8_t(0x10 * p + r % 12), 1));
    }
    module.setEvent(1, 10, 0, test::effectOnly(EFFECT_A, 40));
  }
  SongLead start(Engine& engine, std::optional<SongPlace> from, Paragraph pattern = 0, DeviceKind kind = KIND_JDAC) {
    selectKind(engine, kind, 0);
    return startSong(module, engine, {.pHertz = PHERTZ, .iHertz = IHERTZ, .startPattern = pattern, .from = from});
  }
  // The ticks and rows the song takes, played from its start, until its row tick of the place.
  SongLead playedUntil(const SongPlace& place, Paragraph pattern = 0, DeviceKind kind = KIND_JDAC) {
    Engine engine(module.arena);
    start(engine, std::nullopt, pattern, kind);
    // The first row (which a song on its own ticks counts as its first row tick), then the rows
    // of the row ticks on the way.
    engine.takeRowCount();
    SongLead lead{0, 1};
    while (engine.isPlaying()) {
      lead.ticks += engine.runTicks(engine.ticksToNextRow());
      const PlayedRow played = engine.lastPlayedRow();
      if (played.position == place.position && played.row == place.row) return lead;
      lead.rows += engine.takeRowCount();
    }
    ADD_FAILURE() << "the song never came to the place";
    return {};
  }
};

TEST_F(PlacedSong, TheFirstRowIsThePlacesAndTheLeadIsTheWayThere) {
  for (const SongPlace place :
       {SongPlace{1, 5}, SongPlace{1, 33}, SongPlace{1, 63}, SongPlace{2, 32}, SongPlace{3, 7}}) {
    SCOPED_TRACE(std::to_string(place.position) + "/" + std::to_string(place.row));
    Engine engine(module.arena);
    const SongLead lead = start(engine, place);
    ASSERT_TRUE(engine.isPlaying());
    EXPECT_EQ(engine.lastPlayedRow(), (PlayedRow{place.position, place.row}));
    EXPECT_EQ(engine.voice(2).step, engine.steps.noteStep[0x10 * place.position + place.row % 12]);
    EXPECT_EQ(lead, playedUntil(place));
    // Past row 10 the song plays at effect A's tempo, as it does when played from the start.
    const bool pastTheTempo = !(place == SongPlace{1, 5});
    EXPECT_EQ(engine.rowLength(), pastTheTempo ? tempoEntryFor(40, PHERTZ, module.header.signatureBottom)
                                               : sampledTiming(module.header, PHERTZ).rowLength);
    // The song goes on from the place: the next row, the next position after a pattern's last
    // row, and the end after the last pattern's.
    engine.runTicks(engine.ticksToNextRow());
    if (place == SongPlace{3, 7}) {
      EXPECT_FALSE(engine.isPlaying());
    } else if (place == SongPlace{1, 63}) {
      EXPECT_EQ(engine.lastPlayedRow(), (PlayedRow{2, 0}));
    } else {
      EXPECT_EQ(engine.lastPlayedRow(), (PlayedRow{place.position, uint16_t(place.row + 1)}));
    }
  }
}

TEST_F(PlacedSong, APatternByItselfFromARow) {
  Engine engine(module.arena);
  const Paragraph pattern2 = module.patterns[2].segment;
  const SongLead lead = start(engine, SongPlace{1, 40}, pattern2);
  EXPECT_EQ(engine.lastPlayedRow(), (PlayedRow{1, 40}));
  EXPECT_EQ(engine.playRow(), 42);  // the status shows the row read next
  EXPECT_EQ(lead, (SongLead{40 * uint32_t(sampledTiming(module.header, PHERTZ).rowLength), 40}));
  EXPECT_EQ(lead, playedUntil(SongPlace{1, 40}, pattern2));
  // It ends with the pattern's end.
  engine.runTicks(24u * engine.rowLength());
  EXPECT_FALSE(engine.isPlaying());
}

// A place the song never comes to (after a jump that skips it) plays all the same, from an
// empty lead; the first row of the song starts as always, with no lead either.
TEST_F(PlacedSong, APlaceNotOnTheWayAndTheFirstRow) {
  module.setEvent(1, 20, 0, test::effectOnly(EFFECT_B, 3));  // 1 jumps to 3: 2 never plays
  Engine engine(module.arena);
  EXPECT_EQ(start(engine, SongPlace{2, 3}), SongLead{});
  EXPECT_EQ(engine.lastPlayedRow(), (PlayedRow{2, 3}));
  Engine fromTheTop(module.arena);
  EXPECT_EQ(start(fromTheTop, SongPlace{1, 0}), SongLead{});
  EXPECT_EQ(fromTheTop.lastPlayedRow(), (PlayedRow{1, 0}));
}

// A song on its own ticks (an imported MOD) takes the speed and bpm it plays at there: A 03 on
// row 4 makes the rows after it three ticks, and A 96 on row 8 the ticks of 150 bpm.
TEST_F(PlacedSong, ASongOnItsOwnTicksKeepsItsSpeedAndBpm) {
  module.header.amigaPeriods = SONG_TICKS_PROTRACKER;
  module.setEvent(1, 10, 0, EMPTY_EVENT);
  module.setEvent(1, 4, 0, test::effectOnly(EFFECT_A, 3));
  module.setEvent(1, 8, 0, test::effectOnly(EFFECT_A, 150));
  Engine engine(module.arena);
  const SongLead lead = start(engine, SongPlace{2, 5});
  EXPECT_TRUE(engine.songTicks());
  EXPECT_EQ(engine.songSpeed(), 3);
  EXPECT_EQ(engine.songBpm(), 150);
  EXPECT_EQ(lead, playedUntil(SongPlace{2, 5}));
  // The place's row lasts three ticks of 150 bpm, as it does on the way from the start.
  Engine fromTheTop(module.arena);
  start(fromTheTop, std::nullopt);
  while (fromTheTop.lastPlayedRow() != PlayedRow{2, 5}) fromTheTop.runTicks(fromTheTop.ticksToNextRow());
  EXPECT_EQ(engine.ticksToNextRow(), fromTheTop.ticksToNextRow());
}

// MIDI counts its own ticks and rows: the lead is the MIDI playback's.
TEST_F(PlacedSong, MidiLeadsByMidisTicks) {
  Engine engine(module.arena);
  const SongLead lead = start(engine, SongPlace{2, 10}, 0, KIND_MIDI);
  EXPECT_EQ(lead, playedUntil(SongPlace{2, 10}, 0, KIND_MIDI));
  EXPECT_GT(lead.ticks, 0u);
}

}  // namespace
}  // namespace rux
