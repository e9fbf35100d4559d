#include <gtest/gtest.h>

#include <mutex>

#include "editor/input_wait.h"
#include "editor/main_loop.h"
#include "editor/menus.h"
#include "editor_harness.h"
#include "engine/number_text.h"
#include "engine/song_setup.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

struct PlayKeys : ::testing::Test {
  PlayKeys() {
    EXPECT_TRUE(insertRows(h.module, 1, 0, 64));
    EXPECT_TRUE(insertRows(h.module, 7, 0, 32));
    h.module.orderList[2] = 1;
  }
  uint32_t rows(uint32_t n) {
    std::lock_guard lock(h.engine.mutex());
    return h.engine.runTicks(n * sampledTiming(h.module.header, h.config.pHertz()).rowLength);
  }
  EditorHarness h;
};

TEST_F(PlayKeys, AltPPlaysTheSongAndAltSStopsWhereItWas) {
  h.runSteps({[&] { h.scan(SCAN_ALT_P); }, [&] { rows(20); }, [] {}});
  EXPECT_TRUE(h.engine.isPlaying());
  EXPECT_EQ(h.text(11, 41, 3), "001");
  EXPECT_EQ(h.text(2, 29, 7), "0002 05");  // 20 rows played after the first
  EXPECT_EQ(h.text(9, 41, 3), "021");      // the row that plays
  EXPECT_NE(h.text(2, 9, 10), "000:00.000");
  h.scan(SCAN_ALT_S);
  h.run();
  EXPECT_FALSE(h.engine.isPlaying());
  EXPECT_EQ(h.state.currentPattern, 1);
  EXPECT_EQ(h.state.topRow + h.state.cursorLine, h.engine.playRow());
  EXPECT_EQ(h.text(5, 41, 3), "022");  // the cursor on the row played next
}

TEST_F(PlayKeys, PlayMenu) {
  h.state.currentPattern = 7;
  // Play pattern: only pattern 7's 32 rows, once, whatever the order list holds.
  uint32_t ran = 0;
  h.runSteps({[&] {
                h.scan(SCAN_F5);
                h.scan(SCAN_HOME);
                h.scan(SCAN_DOWN);
                h.key(KEY_ENTER);
              },
              [&] { ran = rows(40); }, [] {}});
  EXPECT_EQ(ran, 32u * sampledTiming(h.module.header, h.config.pHertz()).rowLength);
  EXPECT_FALSE(h.engine.isPlaying());
  // Play repeat goes round the song.
  h.runSteps({[&] {
                h.scan(SCAN_F5);
                h.scan(SCAN_HOME);
                h.scan(SCAN_DOWN);
                h.scan(SCAN_DOWN);
                h.key(KEY_ENTER);
              },
              [&] { rows(200); }, [] {}});
  EXPECT_TRUE(h.engine.isPlaying());
  // Stop, the menu's sixth item.
  h.runSteps({[&] {
    h.scan(SCAN_F5);
    h.scan(SCAN_HOME);
    for (int i = 1; i < 6; ++i) h.scan(SCAN_DOWN);
    h.key(KEY_ENTER);
  }});
  EXPECT_FALSE(h.engine.isPlaying());
}

// Play pattern on pattern 7 while the order list starts with pattern 1: the status, Trace and
// Stop show pattern 7, the pattern that plays.
TEST_F(PlayKeys, PlayPatternIsFollowedByTheStatusTraceAndStop) {
  h.state.currentPattern = 7;
  h.state.traceOn = true;
  auto playPattern = [&] {
    h.scan(SCAN_F5);
    h.scan(SCAN_HOME);
    h.scan(SCAN_DOWN);
    h.key(KEY_ENTER);
  };
  h.runSteps({playPattern, [&] { rows(20); }, [] {}});
  ASSERT_TRUE(h.engine.isPlaying());
  const int row = h.engine.playRow();
  ASSERT_EQ(row, 22);  // 20 rows after the first, row 21 plays
  EXPECT_EQ(h.state.currentPattern, 7);
  EXPECT_EQ(h.text(10, 41, 3), "007");  // the playing pattern
  EXPECT_EQ(h.text(6, 41, 3), "007");   // the pattern shown
  EXPECT_EQ(h.text(5, 41, 3), "021");
  EXPECT_EQ(h.state.topRow + h.state.cursorLine, 21);
  h.scan(SCAN_ALT_S);
  h.run();
  EXPECT_FALSE(h.engine.isPlaying());
  EXPECT_EQ(h.state.currentPattern, 7);
  EXPECT_EQ(h.state.topRow + h.state.cursorLine, row);
  EXPECT_EQ(h.state.orderTop, 1);
  // Typing goes on in pattern 7, on the row where playing stopped.
  h.type("c");
  h.run();
  EXPECT_EQ(h.module.event(7, uint32_t(row - 1), 0).note(), 0x40);
  // Play song afterwards follows the order list again.
  h.runSteps({[&] { h.scan(SCAN_ALT_P); }, [&] { rows(3); }, [] {}});
  EXPECT_EQ(h.state.currentPattern, 1);
  EXPECT_EQ(h.text(10, 41, 3), "001");
}

TEST_F(PlayKeys, LeavingStopsPlayback) {
  h.scan(SCAN_ALT_P);
  h.run();
  ASSERT_TRUE(h.engine.isPlaying());
  leaveEditor(h.editor);
  EXPECT_FALSE(h.engine.isPlaying());
  EXPECT_EQ(h.display.mode(), VideoMode::NORMAL);
}

}  // namespace
}  // namespace rux
