// Editing while a song plays: the refusals of row deletion, rows typed on an endRow that the
// player follows, and Clear all stopping the music; and undo while playing, which follows the
// same rules: a change the editor makes while playing is undone while playing (the player
// going on with the rows it points at), one it refuses is refused alike, and Clear all's undo
// stops the song.
#include <gtest/gtest.h>

#include <mutex>

#include "editor/input_wait.h"
#include "editor_harness.h"
#include "engine/song_setup.h"
#include "model/pattern_storage.h"
#include "tests/support/module_bytes.h"

namespace rux {
namespace {

struct Playing : ::testing::Test {
  EditorHarness h;
  static constexpr uint16_t ROW_TICKS = 100;

  void play() {
    std::lock_guard lock(h.engine.mutex());
    startSong(h.module, h.engine,
              {.pHertz = h.config.pHertz(),
               .iHertz = h.config.iHertz(),
               .repeat = 1,
               .timing = PlayTiming{ROW_TICKS, 0, 0, 320, 1}});
    ASSERT_TRUE(h.engine.isPlaying());
  }
  void runRow() {
    std::lock_guard lock(h.engine.mutex());
    h.engine.runTicks(h.engine.ticksToNextRow());
  }
  // The engine's order table points at the patterns where they lie now.
  ::testing::AssertionResult orderTableFollows(int positions) {
    for (int p = 1; p <= positions; ++p)
      if (h.engine.orderSegment(p) != h.module.patterns[h.module.orderList[p]].segment)
        return ::testing::AssertionFailure() << "order position " << p;
    return ::testing::AssertionSuccess();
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

TEST_F(Playing, GrowthTypedWhilePlayingIsUndoneAndThePlayerFollows) {
  ASSERT_TRUE(insertRows(h.module, 1, 0, 1));
  ASSERT_TRUE(insertRows(h.module, 2, 0, 2));
  h.module.orderList[2] = 2;
  h.module.setEvent(2, 0, 3, NoteEvent{{0x40, 0x05, 0x80, 0x00}});
  test::ModuleBytes before = test::moduleBytes(h.module);
  play();  // row 1 of pattern 1 is played, the endRow is next
  h.scan(SCAN_DOWN);
  h.type("c");  // pattern 1 grows behind the row the player reads next
  h.key(KEY_CTRL_Z);
  h.run();
  EXPECT_TRUE(h.engine.isPlaying());
  EXPECT_TRUE(test::holdsModuleBytes(h.module, before));
  EXPECT_TRUE(orderTableFollows(2));
  runRow();  // pattern 1's endRow again: on to pattern 2, whose first row has a note on track 4
  EXPECT_EQ(h.engine.playPosition(), 2);
  EXPECT_EQ(h.engine.trackSample(4), 5);

  h.key(KEY_CTRL_Y);
  h.run();
  EXPECT_EQ(h.module.patterns[1].rows, 2);
  EXPECT_TRUE(orderTableFollows(2));
}

TEST_F(Playing, AnUndoneRowDeleteIsRefusedAsTheDeleteIs) {
  ASSERT_TRUE(insertRows(h.module, 1, 0, 3));
  h.key(KEY_CTRL_BACKSPACE);
  h.run();
  ASSERT_EQ(h.module.patterns[1].rows, 2);
  play();
  auto screens = h.runSteps({[&] { h.key(KEY_CTRL_Z); }, [&] { h.key(KEY_ESC); }});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].text(25, 26, 27), "Can't delete while playing!");
  EXPECT_EQ(h.module.patterns[1].rows, 2);
  {
    std::lock_guard lock(h.engine.mutex());
    h.engine.engineStop();
  }
  h.key(KEY_CTRL_Z);  // once the song stops, the row comes back
  h.run();
  EXPECT_EQ(h.module.patterns[1].rows, 3);
}

TEST_F(Playing, ClearAllsUndoStopsTheSongAsClearAllDoes) {
  ASSERT_TRUE(insertRows(h.module, 1, 0, 4));
  test::ModuleBytes before = test::moduleBytes(h.module);
  h.menuItem(SCAN_F6, 8);
  h.type("y");
  h.type("c");  // something to play
  h.run();
  ASSERT_EQ(h.module.patterns[1].rows, 1);
  play();
  h.key(KEY_CTRL_Z);  // the note, while the song plays
  h.run();
  EXPECT_TRUE(h.engine.isPlaying());
  EXPECT_EQ(h.module.patterns[1].rows, 0);
  h.key(KEY_CTRL_Z);  // Clear all
  h.run();
  EXPECT_FALSE(h.engine.isPlaying());
  EXPECT_TRUE(test::holdsModuleBytes(h.module, before));
}

}  // namespace
}  // namespace rux
