// Editing while a song plays: the refusals of row deletion, rows typed on an endRow that the
// player follows, and Clear all stopping the music.
#include <gtest/gtest.h>

#include <mutex>

#include "editor/input_wait.h"
#include "editor_harness.h"
#include "engine/song_setup.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

struct Playing : ::testing::Test {
  EditorHarness h;
  static constexpr uint16_t ROW_TICKS = 100;

  void play() {
    std::lock_guard lock(h.engine.mutex());
    handOrderTable(h.module, h.engine);
    h.engine.engineStart(0, ROW_TICKS, 0, 0, 320, 1, 1);
    ASSERT_TRUE(h.engine.isPlaying());
  }
  void runRow() {
    std::lock_guard lock(h.engine.mutex());
    h.engine.runTicks(h.engine.ticksToNextRow());
  }
};

TEST_F(Playing, RowDeleteKeyIsRefused) {
  ASSERT_TRUE(insertRows(h.module, 1, 0, 3));
  play();
  auto screens = h.runSteps({[&] { h.key(127); }, [&] { h.key(KEY_ESC); }});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].text(25, 26, 27), "Can't delete while playing!");
  EXPECT_EQ(h.module.patterns[1].rows, 3);
  EXPECT_EQ(h.text(7, 41, 3), "003");
}

TEST_F(Playing, DeleteFormIsRefusedBeforeItOpens) {
  ASSERT_TRUE(insertRows(h.module, 1, 0, 3));
  play();
  auto screens = h.runSteps({[&] { h.menuItem(SCAN_F6, 6); }, [&] { h.key(KEY_ENTER); }});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].text(25, 26, 27), "Can't delete while playing!");
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
  EXPECT_EQ(h.module.patterns[1].rows, 3);
}

TEST_F(Playing, NotesTypedOnTheEndRowArePlayedAndTheSongGoesOn) {
  ASSERT_TRUE(insertRows(h.module, 1, 0, 1));
  ASSERT_TRUE(insertRows(h.module, 2, 0, 2));
  h.module.orderList[2] = 2;
  h.module.setEvent(2, 0, 3, NoteEvent{{0x40, 0x05, 0x80, 0x00}});
  play();  // row 1 of pattern 1 is played, the endRow is next
  h.scan(SCAN_DOWN);
  h.type("c");  // pattern 1 grows by a row behind the end row the player reads next
  h.run();
  ASSERT_EQ(h.module.patterns[1].rows, 2);
  runRow();  // the typed row
  EXPECT_EQ(h.engine.playPosition(), 1);
  runRow();  // the new endRow: on to pattern 2, whose first row holds a note on track 4
  EXPECT_EQ(h.engine.playPosition(), 2);
  EXPECT_EQ(h.engine.playRow(), 2);
  EXPECT_EQ(h.engine.trackSample(4), 5);
}

TEST_F(Playing, ClearAllStopsTheSong) {
  if (!h.operations.defined(Operation::STOP_PLAY))
    h.operations.define(Operation::STOP_PLAY, [](Editor& e) {
      std::lock_guard lock(e.engine.mutex());
      e.engine.engineStop();
    });
  ASSERT_TRUE(insertRows(h.module, 1, 0, 4));
  play();
  h.menuItem(SCAN_F6, 8);
  h.type("y");
  h.run();
  EXPECT_FALSE(h.engine.isPlaying());
  EXPECT_EQ(h.module.patterns[1].rows, 0);
}

}  // namespace
}  // namespace rux
