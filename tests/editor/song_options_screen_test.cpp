// Tempo, volume, song name, signature, Arrange and Link through the real main loop.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/input_wait.h"
#include "editor_harness.h"

namespace rux {
namespace {

// Each test gets a fresh editor, but within a test the song carries over from one prompt to the
// next.
struct SongOptions : ::testing::Test {
  EditorHarness h;
  // An Options menu item (1 Arrange, 2 Link patterns, 3 Signature, 4 Song name, 5 Volume, 6 Tempo).
  void optionsItem(int item) { h.menuItem(SCAN_F8, item); }
  void answer(std::string_view text) { h.answer(text); }
  std::string tempo() const { return h.text(2, 48, 7); }
};

TEST_F(SongOptions, TempoAnswers) {
  // The screen is kept after each step, so screens[0] shows the prompt still open with its
  // default, before the answer is typed.
  auto screens = h.runSteps({[&] { h.scan(SCAN_ALT_T); }, [&] { answer("125.5"); }});
  ASSERT_EQ(screens.size(), 2u);
  // "Tempo: " (7) and 7 characters: the window from column 29, the default after the text.
  EXPECT_EQ(screens[0].text(25, 32, 14), "Tempo: 120.000");
  // The top left corner of the window's frame, as a CP437 byte.
  EXPECT_EQ(screens[0].character(23, 29), 0xC9);
  EXPECT_EQ(tempo(), "125.500");
  // The cases run in order on one song: a refused answer must leave the tempo of the last accepted
  // one, so "10" and "1000" still show 125.000. Reordering them changes the expected texts. The
  // info field pads the whole part to three digits, as in 011.000.
  struct Case {
    const char* answer;
    const char* shown;
  } cases[] = {{"125", "125.000"},     {"10", "125.000"}, {"1000", "125.000"},   {"11", "011.000"},
               {"999.999", "999.999"}, {".", "999.999"},  {"125.25", "125.250"}, {"", "125.250"}};
  for (const Case& c : cases) {
    h.scan(SCAN_ALT_T);
    answer(c.answer);
    h.run();
    EXPECT_EQ(tempo(), c.shown) << c.answer;
  }
  h.scan(SCAN_ALT_T);
  h.key(KEY_ESC);
  h.run();
  EXPECT_EQ(tempo(), "125.250");
}

// Every number prompt takes a number typed first in place of the one it offers (no Ctrl+X
// needed); Enter alone keeps the offered one.
TEST_F(SongOptions, ANumberTypedFirstReplacesTheOfferedOne) {
  h.scan(SCAN_ALT_T);
  h.type("140");
  h.key(KEY_ENTER);
  h.run();
  EXPECT_EQ(tempo(), "140.000");
  h.scan(SCAN_ALT_T);
  h.key(KEY_ENTER);
  h.run();
  EXPECT_EQ(tempo(), "140.000");
  h.scan(SCAN_ALT_V);
  h.type("80");
  h.key(KEY_ENTER);
  h.run();
  EXPECT_EQ(h.module.header.masterVolume, 80);
}

TEST_F(SongOptions, VolumeAnswers) {
  // 251 is one above the limit, so the volume stays at the 100 the prompt offered.
  auto screens = h.runSteps({[&] { optionsItem(5); }, [&] { answer("251"); }});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].text(25, 34, 11), "Volume: 100");
  EXPECT_EQ(screens[0].attribute(25, 45), h.screen.colour(18));
  EXPECT_EQ(h.text(7, 12, 3), "100");
  h.scan(SCAN_ALT_V);
  answer("0");
  h.run();
  EXPECT_EQ(h.text(7, 12, 3), "000");
  // The song itself must hold the zero, not just the screen.
  EXPECT_EQ(h.module.header.masterVolume, 0);
  h.scan(SCAN_ALT_V);
  answer("250");
  h.run();
  EXPECT_EQ(h.text(7, 12, 3), "250");
  h.scan(SCAN_ALT_V);
  h.key(KEY_ESC);
  h.run();
  EXPECT_EQ(h.text(7, 12, 3), "250");
}

TEST_F(SongOptions, VolumeRebuildsTheEngineTables) {
  h.scan(SCAN_ALT_V);
  answer("50");
  h.run();
  VolumeTables expected;
  // The expected tables are built separately for volume 50 and compared byte by byte with those
  // the engine holds after the prompt, which shows that the answer reached the engine and not the
  // header alone.
  buildVolumeTables(expected, 50);
  EXPECT_EQ(std::memcmp(h.engine.volumes.volume, expected.volume, sizeof expected.volume), 0);
}

TEST_F(SongOptions, SignatureAnswers) {
  // Run in order like the tempo cases: 99/01 stays through the six refusals until 7/8 replaces it.
  struct Case {
    const char* answer;
    const char* shown;
  } cases[] = {{"3/4", "03/04"},   {"99/1", "99/01"}, {"/4", "99/01"},  {"3/", "99/01"}, {"0/4", "99/01"},
               {"100/4", "99/01"}, {"3/A", "99/01"},  {"3-4", "99/01"}, {"7/8", "07/08"}};
  for (const Case& c : cases) {
    optionsItem(3);
    answer(c.answer);
    h.run();
    EXPECT_EQ(h.text(8, 41, 5), c.shown) << c.answer;
  }
  auto screens = h.runSteps({[&] { optionsItem(3); }, [&] { h.key(KEY_ESC); }});
  // The prompt offers the signature without padding, although the info field shows 07/08.
  EXPECT_EQ(screens[0].text(25, 31, 14), "Signature: 7/8");
}

TEST_F(SongOptions, SongName) {
  optionsItem(4);
  answer("Moon");
  h.run();
  EXPECT_EQ(h.module.header.name.str(), "Moon" + std::string(28, ' '));
  // The blanks matter on screen too: a fresh song shows "Noname", and "Moon" written without them
  // would leave "Moonme".
  EXPECT_EQ(h.text(12, 12, 32), "Moon" + std::string(28, ' '));
  optionsItem(4);
  answer("");  // an emptied line changes nothing
  h.run();
  EXPECT_EQ(h.text(12, 12, 4), "Moon");
}

TEST_F(SongOptions, ArrangeAndLink) {
  h.scan(SCAN_ALT_A);
  h.run();
  EXPECT_EQ(h.text(9, 12, 3), "On ");
  // Arrange was switched on by its key above, so the menu item switches it off again. Both items
  // are queued and handled in a single run.
  optionsItem(1);
  optionsItem(2);
  h.run();
  EXPECT_EQ(h.text(9, 12, 3), "Off");
  EXPECT_EQ(h.text(10, 12, 3), "On ");
  // Link: the pattern window follows the order cursor in orders mode.
  h.module.orderList[2] = 7;
  h.scan(SCAN_F2);
  h.scan(SCAN_DOWN);
  h.run();
  EXPECT_EQ(h.text(6, 41, 3), "007");
  // With Link off again the cursor goes back up to order 1, but the pattern window must stay on 7
  // instead of following it.
  optionsItem(2);
  h.scan(SCAN_UP);
  h.run();
  EXPECT_EQ(h.text(10, 12, 3), "Off");
  EXPECT_EQ(h.text(6, 41, 3), "007");
}

}  // namespace
}  // namespace rux

namespace rux {
namespace {

// The menu items of the editing operations start them as their keys do.
TEST(EditingMenuItems, EachItemStartsItsOperation) {
  EditorHarness h;
  h.menuItem(SCAN_F6, 1);  // Next pattern
  h.run();
  EXPECT_EQ(h.text(6, 41, 3), "002");
  h.menuItem(SCAN_F6, 2);  // Previous pattern
  // Two steps back from pattern 2: the first gives 1, the second wraps round to 255.
  h.menuItem(SCAN_F6, 2);
  h.run();
  EXPECT_EQ(h.text(6, 41, 3), "255");
  h.menuItem(SCAN_F6, 4);  // Edit orders
  h.run();
  EXPECT_EQ(h.state.editMode, EDIT_ORDERS);
  // The cursor colour shows which part is being edited. Each change of mode must colour the new
  // field and give the field just left its own colour back, so both are checked.
  EXPECT_EQ(h.screen.attribute(2, 65), h.screen.colour(COLOUR_EDIT_CURSOR));
  EXPECT_EQ(h.screen.attribute(22, 7), h.screen.colour(COLOUR_NOTE_DATA_1));
  h.menuItem(SCAN_F7, 1);  // Edit names
  h.run();
  EXPECT_EQ(h.state.editMode, EDIT_NAMES);
  EXPECT_EQ(h.screen.attribute(41, 6), h.screen.colour(COLOUR_EDIT_CURSOR));
  EXPECT_EQ(h.screen.attribute(2, 65), h.screen.colour(COLOUR_ORDER_DATA));
  h.menuItem(SCAN_F6, 3);  // Edit notes
  h.run();
  EXPECT_EQ(h.state.editMode, EDIT_NOTES);
  EXPECT_EQ(h.screen.attribute(22, 7), h.screen.colour(COLOUR_EDIT_CURSOR));
  EXPECT_EQ(h.screen.attribute(41, 6), h.screen.colour(COLOUR_SAMPLE_NAMES));
  h.menuItem(SCAN_F8, 6);  // Tempo
  h.answer("140");
  h.run();
  EXPECT_EQ(h.text(2, 48, 7), "140.000");
}

}  // namespace
}  // namespace rux
