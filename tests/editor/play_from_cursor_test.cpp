// Playing from where the cursor is: the row under the cursor heard by itself, its four tracks at
// once.
#include <gtest/gtest.h>

#include <mutex>

#include "editor/input_wait.h"
#include "editor/message_line.h"
#include "editor/play_operations.h"
#include "editor_harness.h"
#include "engine/song_setup.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

struct PlayFromCursor : ::testing::Test {
  EditorHarness h;
  void SetUp() override {
    test::layoutPatterns(h.module, [](int p) { return p == 1 ? 4 : 0; });
    h.module.setEvent(1, 1, 0, test::note(0x40, 0));
    h.module.setEvent(1, 1, 2, test::note(0x47, 0));
    test::placeSample(h.module, 0, std::vector<uint8_t>(4000, 200));
    h.play.sendSampleTable();
  }
  bool previewing() {
    std::lock_guard lock(h.engine.mutex());
    return h.engine.previewing();
  }
  void endPreview() {
    std::lock_guard lock(h.engine.mutex());
    h.engine.endPreview();
  }
  std::string messageLine() const {
    std::string line = h.text(MESSAGE_LINE_ROW, MESSAGE_LINE_COLUMN, MESSAGE_LINE_LENGTH);
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
};

// Each track of the row is heard: with track 1 off the row still sounds on track 3, with both
// off nothing does; a row without notes is silent.
TEST_F(PlayFromCursor, TheRowUnderTheCursorSoundsOnItsTracks) {
  h.scan(SCAN_DOWN);
  h.scan(SCAN_ALT_7);
  h.run();
  EXPECT_TRUE(previewing());
  endPreview();
  h.scan(SCAN_ALT_1);
  h.scan(SCAN_ALT_7);
  h.run();
  EXPECT_TRUE(previewing());
  endPreview();
  h.scan(SCAN_ALT_3);
  h.scan(SCAN_ALT_7);
  h.run();
  EXPECT_FALSE(previewing());
  h.scan(SCAN_ALT_1);
  h.scan(SCAN_ALT_3);
  h.scan(SCAN_UP);
  h.scan(SCAN_ALT_7);
  h.run();
  EXPECT_FALSE(previewing());
  EXPECT_EQ(messageLine(), "");
  EXPECT_EQ(h.editor.history.steps.undoable(), nullptr);
}

TEST_F(PlayFromCursor, TheRowKeyWhilePlayingSaysSo) {
  {
    std::lock_guard lock(h.engine.mutex());
    handOrderTable(h.module, h.engine);
    h.engine.engineStart(0, 100, 0, 0, 320, 1, 1);
  }
  h.scan(SCAN_DOWN);
  h.scan(SCAN_ALT_7);
  h.run();
  EXPECT_EQ(messageLine(), ROW_WHILE_PLAYING_TEXT);
  EXPECT_FALSE(previewing());
}

}  // namespace
}  // namespace rux
