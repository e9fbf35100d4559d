// A song's playing time: until it ends, or until the row tick that plays an order position and
// row it has played before.
#include <gtest/gtest.h>

#include "engine/song_setup.h"
#include "song_fixture.h"

namespace rux::test {
namespace {

constexpr uint16_t ROW = 100;

// Patterns by their rows, in order positions 1, 2, ...; a jump (B) on the last row of a
// pattern when jumpFrom names it.
struct Case {
  const char* what;
  std::vector<int> rows;  // the pattern at each position (pattern i + 1), 0 for an empty one
  int jumpFrom;           // position whose pattern's last row jumps, 0 for none
  int jumpTo;
  uint64_t sampledTicks;  // the B on a row is taken at the next row tick
  uint64_t midiTicks;     // on MIDI, the B row plays the target's row at once
};

uint64_t playingTimeOf(const Case& c, DeviceKind kind) {
  Song s;
  std::map<int, int> rows;
  for (std::size_t i = 0; i < c.rows.size(); ++i) rows[int(i) + 1] = c.rows[i];
  s.layout(rows);
  for (std::size_t i = 0; i < c.rows.size(); ++i) s.module.orderList[i + 1] = uint8_t(i + 1);
  if (c.jumpFrom)
    s.set(c.jumpFrom, c.rows[std::size_t(c.jumpFrom - 1)] - 1, 1, effectOnly(EFFECT_B, uint8_t(c.jumpTo)));
  s.start(kind, 0, ROW);
  return playUntilRepeat(s.engine, 1'000'000, [&s](uint32_t n) { return s.run(n); });
}

TEST(PlayingTime, EndsAtTheFirstRowPlayedTwice) {
  const Case cases[] = {
      // Position 2 row 1 is reached through the end of position 1, later through B 02.
      {"back to position 2", {4, 4}, 2, 2, 8 * ROW - 1, 7 * ROW - 1},
      // The empty pattern at position 1 plays no row: the first row played is position 2's.
      {"from an empty pattern", {0, 4}, 2, 2, 4 * ROW - 1, 3 * ROW - 1},
      {"through an empty pattern", {4, 0, 4}, 3, 3, 8 * ROW - 1, 7 * ROW - 1},
      {"back to the start", {4}, 1, 1, 4 * ROW - 1, 3 * ROW - 1},
      // No way back: the end row's tick ends the song.
      {"to the end", {2, 0, 3}, 0, 0, 5 * ROW, 5 * ROW},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(playingTimeOf(c, KIND_JDAC), c.sampledTicks) << c.what;
    EXPECT_EQ(playingTimeOf(c, KIND_MIDI), c.midiTicks) << c.what << " on MIDI";
  }
}

TEST(PlayingTime, TheRowATickPlayedIsItsPositionAndRow) {
  Song s;
  s.layout({{1, 0}, {2, 3}});
  s.module.orderList[2] = 2;
  s.start(KIND_JDAC, 0, ROW);
  EXPECT_EQ(s.engine.lastPlayedRow(), (PlayedRow{2, 0}));
  s.runRow();
  EXPECT_EQ(s.engine.lastPlayedRow(), (PlayedRow{2, 1}));
}

}  // namespace
}  // namespace rux::test
