#include <gtest/gtest.h>

#include "editor/input_wait.h"
#include "editor/menus.h"
#include "editor/pattern_view.h"
#include "editor/status_area.h"
#include "editor/windows.h"
#include "editor_harness.h"
#include "engine/number_text.h"
#include "engine/song_setup.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

// A song of one 64-row pattern, started on the engine as play control starts it.
struct PlayingHarness : EditorHarness {
  PlayingHarness() {
    EXPECT_TRUE(insertRows(module, 1, 0, 64));
    module.samples[2].name.assign("Kick drum");
  }
  void start(uint8_t repeat) {
    std::lock_guard lock(engine.mutex());
    startSong(module, engine,
              {.pHertz = config.pHertz(),
               .iHertz = config.iHertz(),
               .repeat = repeat,
               .startPattern = module.patterns[module.orderList[1]].segment});
    state.elapsedTicks = 0;
    state.rowsPlayed = 0;
  }
  void ticks(uint32_t n) {
    std::lock_guard lock(engine.mutex());
    engine.runTicks(n);
  }
  uint16_t rowLength() const { return sampledTiming(module.header, config.pHertz()).rowLength; }
};

TEST(PlayStatus, ClockBarAndPositionWhilePlaying) {
  PlayingHarness h;
  h.start(1);
  // 37 rows after the first: the bar counter shows the 38th row played.
  h.runSteps({[&] { h.ticks(uint32_t(h.rowLength()) * 37); }, [] {}});
  std::lock_guard lock(h.engine.mutex());
  ClockText clock = clockText(h.state.elapsedTicks, h.config.pHertz());
  EXPECT_EQ(h.text(2, 9, 10), clock.minutes + ":" + clock.seconds + "." + clock.milliseconds);
  EXPECT_EQ(h.state.elapsedTicks, uint32_t(h.rowLength()) * 37);
  EXPECT_EQ(h.text(2, 29, 7), barText(h.state.rowsPlayed, 16).bar + " " + barText(h.state.rowsPlayed, 16).row);
  EXPECT_EQ(h.text(9, 41, 3), "038");  // the row that plays, not the one read next
  EXPECT_EQ(h.text(10, 41, 3), "001");
  EXPECT_EQ(h.text(11, 41, 3), "001");
  EXPECT_EQ(h.text(15, 34, 12), "            ");
}

TEST(PlayStatus, ClockAndBarExamplesOnTheScreen) {
  struct Case {
    uint8_t device;
    // Both tick counts are 120 seconds: 1203120 / 120 is 10026 ticks a second, 92160 / 120 is 768.
    uint32_t ticks;
  } cases[] = {{0, 1203120}, {13, 92160}, {18, 92160}};
  for (const Case& c : cases) {
    PlayingHarness h;
    h.config.setOutputDevice(c.device);
    h.start(1);
    h.state.elapsedTicks = c.ticks;
    // Bars and rows count from 1: 37 rows are two full bars of 16 and 5 more, so bar 3, row 6.
    h.state.rowsPlayed = 37;
    h.runSteps({[] {}});
    EXPECT_EQ(h.text(2, 9, 10), "002:00.000") << int(c.device);
    EXPECT_EQ(h.text(2, 29, 7), "0003 06") << int(c.device);
  }
}

TEST(PlayStatus, TraceFollowsTheEngine) {
  PlayingHarness h;
  h.state.traceOn = true;
  h.start(1);
  h.runSteps({[&] { h.ticks(uint32_t(h.rowLength()) * 38); }, [] {}});
  // 38 rows after the first, row 39 plays: the window follows it.
  EXPECT_EQ(h.state.cursorLine, 8);
  EXPECT_EQ(h.state.topRow, 39 - 8);
  EXPECT_EQ(h.text(5, 41, 3), "039");
  EXPECT_EQ(h.text(9, 41, 3), "039");
  // Trace's bar lies on the played row's line, across the tracks, until the song stops.
  EXPECT_EQ(h.state.traceBarLine, 8);
  EXPECT_EQ(h.screen.attribute(29, 40), h.screen.colour(COLOUR_EDIT_CURSOR));
  h.runSteps({[&] { h.scan(SCAN_ALT_S); }, [] {}});
  EXPECT_EQ(h.state.traceBarLine, 0);
  EXPECT_EQ(h.screen.attribute(29, 40), h.screen.colour(COLOUR_NOTE_BACKGROUND));
}

// Trace and "Note:" show the row that plays: the first row from the start, the last row of the
// pattern at its end (never the end row).
TEST(PlayStatus, TheFirstAndTheLastRowShowAsTheyPlay) {
  PlayingHarness h;
  h.state.traceOn = true;
  h.start(1);
  h.runSteps({[] {}, [] {}});
  EXPECT_EQ(h.text(9, 41, 3), "001");
  EXPECT_EQ(h.state.topRow, 0);
  EXPECT_EQ(h.state.traceBarLine, 1);
  h.runSteps({[&] { h.ticks(uint32_t(h.rowLength()) * 63); }, [] {}});
  EXPECT_EQ(h.text(9, 41, 3), "064");
  EXPECT_EQ(h.state.topRow + h.state.traceBarLine, 64);
  EXPECT_EQ(h.state.traceBarLine, 15);
  EXPECT_EQ(h.text(h.screen.layout().patternRow(15), 1, 3), "064");                           // the bar's row
  EXPECT_NE(h.text(h.screen.layout().patternRow(16), 0, 80).find("***"), std::string::npos);  // the end row, below it
}

TEST(PlayStatus, MenuHoldsTheStatusAndTheClockCatchesUp) {
  PlayingHarness h;
  h.start(1);
  std::string barUnderMenu;
  h.runSteps({[&] { h.scan(SCAN_F4); },
              [&] {
                h.ticks(uint32_t(h.config.pHertz()) * 3);
                // Marks the cells so that the blank expected at the end has to be written again
                // after the box closes.
                h.screen.putText(15, 34, "XXXX");
              },
              [&] {
                barUnderMenu = h.text(2, 29, 7);
                h.key(KEY_ESC);
              },
              [] {}});
  // Nothing of the status moved while the box was open (the box covers the clock).
  EXPECT_EQ(barUnderMenu, "0001 01");
  EXPECT_EQ(h.state.elapsedTicks, uint32_t(h.config.pHertz()) * 3);
  EXPECT_EQ(h.text(2, 9, 10), "000:03.000");
  // Three seconds hold 24 rows at this tempo: one bar of 16 and 8 more, so bar 2, row 9.
  EXPECT_EQ(h.text(2, 29, 7), "0002 09");
  EXPECT_EQ(h.text(15, 34, 4), "    ");
}

TEST(PlayStatus, SongEndStopsTheStatus) {
  PlayingHarness h;
  h.start(0);
  // 70 rows run past the pattern's 64, and with repeat 0 the song ends there.
  h.runSteps({[&] { h.ticks(uint32_t(h.rowLength()) * 70); }, [] {}});
  EXPECT_FALSE(h.engine.isPlaying());
  EXPECT_EQ(h.text(15, 48, 2), "00");
}

}  // namespace
}  // namespace rux
