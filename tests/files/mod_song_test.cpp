// A MOD's song translated as it plays: the rows in play order, the timing, and each effect in
// RUX's terms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "files/mod_song.h"

namespace rux {
namespace {

constexpr uint8_t A = 1, D = 4, E = 5, F = 6, H = 8, I = 9, L = 12, N = 14;

struct Score : ModScore {
  explicit Score(int patterns = 1, int positions = -1) {
    this->patterns.resize(std::size_t(patterns));
    for (int p = 0; p < (positions < 0 ? patterns : positions); ++p) this->positions.push_back(uint8_t(p % patterns));
    volumes.fill(64);
    bytesPerModByte.fill(4.0);
  }
  Score& cell(int pattern, int row, int track, uint16_t period, uint8_t instrument, uint8_t effect, uint8_t parameter) {
    patterns[std::size_t(pattern)][std::size_t(row * 4 + track)] = {period, instrument, effect, parameter};
    return *this;
  }
};

// Every row RUX plays, in order: each a pattern's row of four events.
std::vector<std::array<NoteEvent, 4>> rowsOf(const RuxScore& s) {
  std::vector<std::array<NoteEvent, 4>> rows;
  for (uint8_t p : s.order) {
    const auto& events = s.patterns[p - 1];
    for (std::size_t r = 0; r < events.size() / 4; ++r)
      rows.push_back({events[4 * r], events[4 * r + 1], events[4 * r + 2], events[4 * r + 3]});
  }
  return rows;
}

TEST(ModSong, BreaksJumpsAndTheLastRow) {
  // Position 0 breaks on row 3 to row 10 (decimal digits) of position 1; there a jump and a
  // break on one row go to row 5 of position 3; position 3 ends the song on row 7 with D00.
  Score s(4);
  for (int p = 0; p < 4; ++p) s.cell(p, 0, 0, 428, 1, 0, 0).cell(p, 5, 0, 214, 1, 0, 0).cell(p, 10, 0, 856, 1, 0, 0);
  s.cell(0, 3, 1, 0, 0, 0xD, 0x10)
      .cell(1, 12, 1, 0, 0, 0xB, 3)
      .cell(1, 12, 2, 0, 0, 0xD, 0x05)
      .cell(3, 7, 1, 0, 0, 0xD, 0);
  auto rows = rowsOf(translateModSong(s));
  ASSERT_EQ(rows.size(), 4u + 3u + 3u);
  EXPECT_EQ(rows[4][0].note(), 0x30);  // position 1, row 10
  EXPECT_EQ(rows[7][0].note(), 0x50);  // position 3, row 5
  // As NoiseTracker plays it, a break goes to the next pattern's first row.
  s.breaksToFirstRow = true;
  rows = rowsOf(translateModSong(s));
  EXPECT_EQ(rows[4][0].note(), 0x40);
}

TEST(ModSong, TheSongEndsWhereItComesRound) {
  // Position 1 jumps back to position 0: its row 1 is the song's last, played whole.
  Score s(2);
  s.cell(0, 0, 0, 428, 1, 0, 0).cell(1, 1, 0, 214, 1, 0xB, 0);
  RuxScore song = translateModSong(s);
  auto rows = rowsOf(song);
  ASSERT_EQ(rows.size(), 64u + 2u);
  EXPECT_EQ(rows.back()[0].note(), 0x50);
  EXPECT_EQ(song.order.size(), 2u);
}

TEST(ModSong, PatternLoopsAreUnrolledAndLongVisitsSplit) {
  // E60 on row 1, E62 on row 2: rows 1 and 2 three times, then on to row 63.
  Score s(1);
  s.cell(0, 1, 0, 428, 1, 0xE, 0x60).cell(0, 2, 0, 214, 1, 0xE, 0x62);
  RuxScore song = translateModSong(s);
  auto rows = rowsOf(song);
  ASSERT_EQ(rows.size(), 64u + 4u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rows[1 + 2 * k][0].note(), 0x40) << k;
    EXPECT_EQ(rows[2 + 2 * k][0].note(), 0x50) << k;
  }
  for (const auto& p : song.patterns) EXPECT_LE(p.size(), 64u * 4);
  EXPECT_EQ(song.order.size(), 2u);
}

TEST(ModSong, SpeedAndBpmInPlayOrder) {
  // F on the first row gives the song's tempo; later rows of another length get an A, and
  // A 00 returns to the song's tempo exactly.
  Score s(1);
  s.cell(0, 0, 0, 0, 0, 0xF, 3).cell(0, 0, 1, 0, 0, 0xF, 150);  // 3 × 2.5 / 150 = 0.05 s
  s.cell(0, 4, 0, 0, 0, 0xF, 6);                                // 0.1 s
  s.cell(0, 8, 0, 0, 0, 0xF, 3);
  s.cell(0, 12, 0, 0, 0, 0xF, 125);  // a new bpm counts from the row's second tick
  RuxScore song = translateModSong(s);
  EXPECT_NEAR(song.tempoWhole + song.tempoThousandths / 1000.0, 240 / (0.05 * song.signatureBottom), 0.001);
  auto rows = rowsOf(song);
  auto aOf = [](const std::array<NoteEvent, 4>& row) {
    for (const NoteEvent& e : row)
      if (e.effect() == A) return int(e.parameter());
    return -1;
  };
  EXPECT_EQ(aOf(rows[1]), -1);
  EXPECT_EQ(aOf(rows[3]), -1);
  EXPECT_EQ(aOf(rows[4]), int(std::lround(0.1 * 48 * song.signatureBottom)));
  EXPECT_EQ(aOf(rows[8]), 0);
  EXPECT_EQ(aOf(rows[12]), int(std::lround((2.5 / 150 + 2 * 2.5 / 125) * 48 * song.signatureBottom)));
}

TEST(ModSong, LongRowsLowerTheSignature) {
  // Speed 31 at 32 bpm: rows of 2.4 s, which A FF holds at 255 / 48 s only with bottom 2.
  Score s(1);
  s.cell(0, 0, 0, 0, 0, 0xF, 0x1F).cell(0, 0, 1, 0, 0, 0xF, 0x20);
  RuxScore song = translateModSong(s);
  EXPECT_LE(2.4 * 48 * song.signatureBottom, 255);
  EXPECT_EQ(song.signatureBottom, 2);
}

TEST(ModSong, PatternDelayIsRuxsOwn) {
  Score s(1);
  s.cell(0, 3, 2, 0, 0, 0xE, 0xE4);
  auto rows = rowsOf(translateModSong(s));
  EXPECT_EQ(rows[3][2].effect(), N);
  EXPECT_EQ(rows[3][2].parameter(), 0xE4);
}

TEST(ModSong, VolumeSlidesMoveOnTheirOwnRows) {
  // A01 at speed 6: one step on each of five ticks, RUX's D one step every tick from the row's
  // volume; A0F, faster than RUX's slides, sounds halfway through the row. The next row has the
  // volume the MOD has then, and a D 00 stops RUX's slide.
  Score s(1);
  s.cell(0, 0, 0, 428, 1, 0xA, 0x01).cell(0, 0, 1, 428, 1, 0xA, 0x0F);
  auto rows = rowsOf(translateModSong(s));
  EXPECT_EQ(rows[0][0].effect(), D);
  EXPECT_EQ(rows[0][0].parameter(), 0x01);
  EXPECT_EQ(rows[0][0].volume(), 64);
  EXPECT_EQ(rows[1][0].volume(), 59);
  EXPECT_EQ(rows[1][0].effect(), D);
  EXPECT_EQ(rows[1][0].parameter(), 0x00);
  EXPECT_EQ(rows[0][1].volume(), (64 + 0 + 1) / 2);
  EXPECT_EQ(rows[1][1].volume(), 0);
}

TEST(ModSong, PortamentosFollowTheMODsPitchAndStop) {
  // The song moves the Amiga's periods: RUX's portamento a quarter period an effect tick, its
  // fine portamento whole periods. 108 at C-2: eight periods a tick, 40 a row: RUX's F at the
  // speed nearest over the row's six effect ticks; the next row, without one, stops it. E13 is
  // RUX's fine portamento of three periods.
  Score s(1);
  s.cell(0, 0, 0, 428, 1, 0, 0).cell(0, 1, 0, 0, 0, 0x1, 0x08);
  s.cell(0, 0, 2, 428, 1, 0, 0).cell(0, 1, 2, 0, 0, 0xE, 0x13);
  // 101 from C-1: five periods a row, where RUX's slowest portamento moves one and a half.
  s.cell(0, 0, 1, 856, 1, 0, 0).cell(0, 1, 1, 0, 0, 0x1, 0x01);
  auto rows = rowsOf(translateModSong(s));
  const double perRow = 0.25 * 6;
  EXPECT_EQ(rows[1][0].effect(), F);
  EXPECT_EQ(rows[1][0].parameter(), std::lround(40 / perRow));
  EXPECT_EQ(rows[2][0].effect(), E);
  EXPECT_EQ(rows[2][0].parameter(), 0);
  EXPECT_EQ(rows[1][2].effect(), N);
  EXPECT_EQ(rows[1][2].parameter(), 0x13);
  EXPECT_EQ(rows[1][1].effect(), F);
  EXPECT_EQ(rows[1][1].parameter(), std::lround(5 / perRow));
}

TEST(ModSong, SlidesStopAtTheTablesEnds) {
  // 220 from C#-1 slides to C-1 (856) and stops there; 202 then comes back from C-1. 120 from
  // A#-3 stops at B-3 (113); 202 then goes down from B-3. RUX's portamento follows each at the
  // speed that gets there over the row.
  Score s(1);
  s.cell(0, 0, 0, 808, 1, 0, 0).cell(0, 1, 0, 0, 0, 0x2, 0x20).cell(0, 2, 0, 0, 0, 0x1, 0x02);
  s.cell(0, 0, 1, 120, 1, 0, 0).cell(0, 1, 1, 0, 0, 0x1, 0x20).cell(0, 2, 1, 0, 0, 0x2, 0x02);
  auto rows = rowsOf(translateModSong(s));
  const double perRow = 0.25 * 6;
  EXPECT_EQ(rows[1][0].effect(), E);
  EXPECT_EQ(rows[1][0].parameter(), std::lround((856 - 808) / perRow));
  const double ruxDown = 808 + rows[1][0].parameter() * perRow;
  EXPECT_EQ(rows[2][0].effect(), F);
  EXPECT_EQ(rows[2][0].parameter(), std::lround((ruxDown - (856 - 2 * 5)) / perRow));
  EXPECT_EQ(rows[1][1].effect(), F);
  EXPECT_EQ(rows[1][1].parameter(), std::lround((120 - 113) / perRow));
  const double ruxUp = 120 - rows[1][1].parameter() * perRow;
  EXPECT_EQ(rows[2][1].effect(), E);
  EXPECT_EQ(rows[2][1].parameter(), std::lround((113 + 2 * 5 - ruxUp) / perRow));
}

TEST(ModSong, TonePortamentoKeepsTheNoteSounding) {
  Score s(1);
  s.cell(0, 0, 0, 428, 1, 0, 0).cell(0, 1, 0, 214, 1, 0x3, 0x20).cell(0, 2, 0, 0, 0, 0x3, 0);
  auto rows = rowsOf(translateModSong(s));
  EXPECT_EQ(rows[1][0].note(), NOTE_NONE);
  EXPECT_EQ(rows[1][0].effect(), F);
  EXPECT_EQ(rows[2][0].effect(), F);
}

TEST(ModSong, VibratoHeldOverRowsIsOneRuxVibrato) {
  Score s(1);
  s.cell(0, 0, 0, 428, 1, 0x4, 0x46);
  for (int r = 1; r < 4; ++r) s.cell(0, r, 0, 0, 0, 0x4, 0x00);
  auto rows = rowsOf(translateModSong(s));
  const uint8_t held = rows[0][0].parameter();
  EXPECT_EQ(rows[0][0].effect(), H);
  EXPECT_EQ(held >> 4, 3) << "speed 4 on five of six ticks";
  for (int r = 1; r < 4; ++r) {
    EXPECT_EQ(rows[std::size_t(r)][0].effect(), H) << r;
    EXPECT_EQ(rows[std::size_t(r)][0].parameter(), held) << r;
  }
  EXPECT_EQ(rows[4][0].effect(), H);
  EXPECT_EQ(rows[4][0].parameter(), 0) << "stopped at the note's pitch";
}

TEST(ModSong, RowScopedEffectsInRuxsTicks) {
  struct Case {
    uint8_t effect, parameter;
    int bpm;
    uint8_t ruxEffect, ruxParameter;
  };
  for (const Case& c : {Case{0x0, 0x37, 125, L, 0x37}, Case{0x9, 0x10, 125, I, 0x40}, Case{0xE, 0x93, 125, N, 0x93},
                        Case{0xE, 0x93, 250, N, 0x92}, Case{0xE, 0xC2, 125, N, 0xC2}, Case{0xE, 0xC7, 125, 0, 0},
                        Case{0xE, 0xD3, 125, N, 0xD3}, Case{0xE, 0x42, 125, N, 0x42}, Case{0xE, 0x01, 125, 0, 0}}) {
    Score s(1);
    s.bpm = c.bpm;
    s.cell(0, 0, 0, 428, 1, c.effect, c.parameter);
    auto rows = rowsOf(translateModSong(s));
    EXPECT_EQ(rows[0][0].effect(), c.ruxEffect) << std::hex << int(c.effect) << int(c.parameter);
    EXPECT_EQ(rows[0][0].parameter(), c.ruxParameter) << std::hex << int(c.effect) << int(c.parameter);
  }
}

// A song that plays more than RUX holds (255 patterns of 64 rows, 255 order positions) is
// cut where it runs out of room, and says so: by the rows played, by the patterns it needs,
// and by the order positions its patterns take.
TEST(ModSong, ASongLongerThanRuxHoldsIsCut) {
  constexpr std::size_t MOST = 255;
  {
    // 200 positions of a pattern played 16 times over (E60 ... E6F): 204800 rows.
    Score s(1, 200);
    s.cell(0, 0, 0, 428, 1, 0xE, 0x60).cell(0, 63, 0, 0, 0, 0xE, 0x6F);
    const RuxScore song = translateModSong(s);
    EXPECT_TRUE(song.cut) << "rows";
    EXPECT_EQ(rowsOf(song).size(), MOST * 64);
    EXPECT_EQ(song.order.size(), MOST);
  }
  {
    // 300 positions, each of a pattern of its own whose first row breaks: 300 rows.
    Score s(300);
    for (int p = 0; p < 300; ++p)
      s.cell(p, 0, 0, AMIGA_PERIODS[std::size_t(p % 36 / 12)][std::size_t(p % 12)], uint8_t(1 + p / 36), 0xD, 0);
    const RuxScore song = translateModSong(s);
    EXPECT_TRUE(song.cut) << "patterns";
    EXPECT_EQ(song.patterns.size(), MOST);
    EXPECT_EQ(song.order.size(), MOST);
    EXPECT_EQ(rowsOf(song).size(), MOST);
  }
  {
    // 300 positions of the same pattern, each breaking on its first row.
    Score s(1, 300);
    s.cell(0, 0, 0, 428, 1, 0xD, 0);
    const RuxScore song = translateModSong(s);
    EXPECT_TRUE(song.cut) << "order positions";
    EXPECT_LE(song.patterns.size(), 2u);
    EXPECT_EQ(song.order.size(), MOST);
  }
  Score whole(1, 100);
  whole.cell(0, 0, 0, 428, 1, 0xD, 0);
  EXPECT_FALSE(translateModSong(whole).cut);
}

TEST(ModSong, ScreamTracker2sTempo) {
  EXPECT_EQ(st2Bpm(0x60), 125);  // speed 6: rows of 0.12 s
  EXPECT_LT(st2Bpm(0x6F), 125);
}

}  // namespace
}  // namespace rux
