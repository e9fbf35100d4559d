// A pattern's length: the dialog's answers and its question, growth that does not fit, the
// refusal while playing, a paste that does not fit, and the edit step that grows a pattern
// only from its end row.
#include <gtest/gtest.h>

#include <mutex>

#include "editor/input_wait.h"
#include "editor/pattern_editor.h"
#include "editor/pattern_length.h"
#include "editor/song_answers.h"
#include "editor/windows.h"
#include "editor_harness.h"
#include "engine/song_setup.h"
#include "model/pattern_storage.h"
#include "tests/support/module_bytes.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

TEST(PatternLength, Answers) {
  EXPECT_EQ(patternLengthAnswer("1"), 1);
  EXPECT_EQ(patternLengthAnswer("65535"), 65535);
  EXPECT_EQ(patternLengthAnswer("0"), std::nullopt);
  EXPECT_EQ(patternLengthAnswer("65536"), std::nullopt);
  EXPECT_EQ(patternLengthAnswer(""), std::nullopt);
  EXPECT_EQ(patternLengthAnswer("1A"), std::nullopt);
  EXPECT_EQ(sampleAnswer("1F"), 0x1F);
  EXPECT_EQ(sampleAnswer("a"), 0x0A);
  EXPECT_EQ(sampleAnswer("20"), std::nullopt);
  EXPECT_EQ(sampleAnswer("G"), std::nullopt);
  EXPECT_EQ(percentAnswer("0"), 0);
  EXPECT_EQ(percentAnswer("999"), 999);
  EXPECT_EQ(percentAnswer("1000"), std::nullopt);
}

struct Length : ::testing::Test {
  EditorHarness h;
  void SetUp() override {
    test::layoutPatterns(h.module, [](int p) { return p <= 2 ? 8 : 0; });
    h.module.setEvent(1, 6, 2, test::note(0x45, 3));
    h.module.setEvent(2, 0, 0, test::note(0x30, 1));
  }
  // Ctrl+L and the answer; then a key for whatever window is left.
  std::vector<Screen> askLength(
      const std::string& answer, std::function<void()> then = [] {}) {
    return h.runSteps({[&] {
                         h.key(KEY_CTRL_L);
                         h.answer(answer);
                         then();
                       },
                       [] {}});
  }
};

TEST_F(Length, ShorterAsksWhenNotesGoAndNoKeepsThem) {
  const test::ModuleBytes before = test::moduleBytes(h.module);
  auto screens = h.runSteps({[&] {
                               h.key(KEY_CTRL_L);
                               h.answer("6");
                             },
                             [&] { h.type("n"); }});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_NE(screens[0].rowText(25).find(std::string(DROP_NOTES_QUESTION) + "N"), std::string::npos);
  EXPECT_TRUE(test::holdsModuleBytes(h.module, before));
  // Rows without notes go without a question; the cursor comes back inside the pattern.
  for (int i = 0; i < 7; ++i) h.scan(SCAN_DOWN);
  askLength("7");
  EXPECT_EQ(h.module.patterns[1].rows, 7);
  EXPECT_EQ(h.text(7, 41, 3), "007");
  EXPECT_EQ(cursorRow(h.state), 7);  // it was on the last row, now the end row
  EXPECT_EQ(h.module.patterns[2].segment, h.module.patterns[1].segment + 8);
  EXPECT_EQ(h.module.event(2, 0, 0), test::note(0x30, 1));
  EXPECT_EQ(h.module.event(1, 7, 0).note(), NOTE_END);
}

TEST_F(Length, RefusedAnswersAndEscChangeNothing) {
  const test::ModuleBytes before = test::moduleBytes(h.module);
  for (const char* answer : {"0", "65536", "8"}) {
    askLength(answer);
    EXPECT_TRUE(test::holdsModuleBytes(h.module, before)) << answer;
  }
  h.runSteps({[&] {
                h.key(KEY_CTRL_L);
                h.key(KEY_ESC);
              },
              [] {}});
  EXPECT_TRUE(test::holdsModuleBytes(h.module, before));
  EXPECT_EQ(h.editor.history.steps.undoable(), nullptr);
}

TEST_F(Length, LongerThanTheArenaHoldsSaysOutOfMemory) {
  const int32_t free = h.module.freeParagraphs();
  const test::ModuleBytes before = test::moduleBytes(h.module);
  // Every free paragraph but the spare one: that fits; one more does not.
  auto screens = askLength(std::to_string(8 + free));
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].text(25, 32, 14), "Out of memory!");
  h.runSteps({[&] { h.key(KEY_ENTER); }});
  EXPECT_TRUE(test::holdsModuleBytes(h.module, before));
  askLength(std::to_string(8 + free - 1));
  EXPECT_EQ(h.module.patterns[1].rows, 8 + free - 1);
  EXPECT_EQ(h.module.freeParagraphs(), 1);
}

TEST_F(Length, ShorterWhilePlayingIsRefusedLongerGoesOn) {
  h.startTestSong(100);
  ASSERT_TRUE(h.engine.isPlaying());
  auto screens = askLength("4");
  EXPECT_EQ(screens[0].text(25, 26, 27), "Can't delete while playing!");
  h.runSteps({[&] { h.key(KEY_ENTER); }});
  EXPECT_EQ(h.module.patterns[1].rows, 8);
  askLength("12");
  EXPECT_EQ(h.module.patterns[1].rows, 12);
  // The player's order table follows the patterns that moved up.
  EXPECT_EQ(h.engine.orderSegment(2), 0);
  h.module.orderList[2] = 2;
  EXPECT_EQ(h.module.patterns[2].segment, h.module.patterns[1].segment + 13);
}

// A paste that would grow the pattern past the arena says "Out of memory!" and changes nothing.
TEST(PasteRoom, APasteThatDoesNotFitChangesNothing) {
  EditorHarness h;
  test::fillToTheLastParagraph(h.module, 100);
  ASSERT_EQ(h.module.freeParagraphs(), 0);
  const test::ModuleBytes before = test::moduleBytes(h.module);
  auto screens = h.runSteps({[&] {
                               h.scan(SCAN_SHIFT_DOWN);
                               h.key(KEY_CTRL_C);
                               h.scan(SCAN_END);
                               h.key(KEY_CTRL_V);
                             },
                             [&] { h.key(KEY_ENTER); }});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].text(25, 32, 14), "Out of memory!");
  EXPECT_TRUE(test::holdsModuleBytes(h.module, before));
  EXPECT_EQ(h.editor.history.steps.undoable(), nullptr);
}

// Piano keys with edit step 4 on a 16-row pattern: a note two rows above the end row leaves
// the pattern at 16 rows, the cursor on the end row; one on the end row grows it by the step.
TEST(EditStep, GrowsThePatternOnlyFromTheEndRow) {
  EditorHarness h;
  test::layoutPatterns(h.module, [](int p) { return p == 1 ? 16 : 0; });
  h.config.setPianoKeys(true);
  h.config.setEditStep(4);
  for (int i = 0; i < 14; ++i) h.scan(SCAN_DOWN);  // row 15, two above the end row
  h.type("z");
  h.run();
  EXPECT_EQ(h.module.patterns[1].rows, 16);
  EXPECT_EQ(h.module.event(1, 14, 0).note(), noteOf(4, 0));
  EXPECT_EQ(cursorRow(h.state), 16);
  h.type("x");  // on the end row
  h.run();
  EXPECT_EQ(h.module.patterns[1].rows, 20);
  EXPECT_EQ(h.module.event(1, 16, 0).note(), noteOf(4, 2));
  EXPECT_EQ(cursorRow(h.state), 20);
  EXPECT_EQ(h.module.event(1, 20, 0).note(), NOTE_END);
}

}  // namespace
}  // namespace rux
