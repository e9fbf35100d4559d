/*
 * Checks the 80-column text screen: its template, colours, note fields, text writing and EGA
 * layout. Some tests run the whole editor through the harness and read rows back from its screen;
 * others paint a Screen of their own or call the formatting function alone. Rows are held as CP437
 * bytes and turned into UTF-8 for comparison, so the expected frames can be written as they look.
 */
#include <gtest/gtest.h>

#include "editor/pattern_view.h"
#include "editor/screen.h"
#include "editor_harness.h"
#include "model/cp437.h"

namespace rux {
namespace {

std::string utf8(const std::string& cp437) { return cp437ToUtf8(cp437); }

TEST(Screen, FreshEditorScreen) {
  EditorHarness h;
  h.run();
  EXPECT_EQ(utf8(h.row(0)), "       File       Play       Edit       Samples       Options       SetUp       ");
  EXPECT_EQ(utf8(h.row(2)), "│ Clock: 000:00.000 │ │ Bar: 0001 01 │ │ Tempo: 120.000 │  │001: 001           │");
  EXPECT_EQ(utf8(h.row(5)), "│ PHertz:   10026Hz           Note:      001            │  │004: 000 End       │");
  EXPECT_EQ(utf8(h.row(7)), "│ Volume:   100%              Length:    000            │  │006: 000 End       │");
  EXPECT_EQ(utf8(h.row(8)), "│ Free mem: 999984B           Signature: 16/16          │  │007: 000 End       │");
  EXPECT_EQ(utf8(h.row(9)), "│ Arrange:  Off               Note:      001            │  │008: 000 End       │");
  EXPECT_EQ(utf8(h.row(12)), "│ Song:     Noname                                      │  │011: 000 End       │");
  EXPECT_EQ(utf8(h.row(15)), "│ Track 1:                                      00  On  │  │014: 000 End       │");
  EXPECT_EQ(utf8(h.row(21)), "     ┌────────────────┬────────────────┬────────────────┬────────────────┐      ");
  EXPECT_EQ(utf8(h.row(22)), " 001 │ ***  00 .00 40 │ ***  00 .00 40 │ ***  00 .00 40 │ ***  00 .00 40 │      ");
  // The pattern window takes screen rows 22 to 37. A fresh pattern has a single row, so the other
  // 15 lines show the frame only.
  for (int line = 1; line < 16; ++line)
    EXPECT_EQ(utf8(h.row(22 + line)),
              "     │                │                │                │                │      ");
  EXPECT_EQ(utf8(h.row(41)), "│ 00:                 08:                 10:                 18:              │");
  EXPECT_EQ(utf8(h.row(49)), "└──────────────────────────────────────────────────────────────────────────────┘");
  // What was shown is what the buffer holds.
  EXPECT_EQ(h.display.row(22), h.row(22));
}

TEST(Screen, TemplateColours) {
  EditorHarness h;
  h.run();
  // Several cases sit on neighbouring cells, such as columns 43 and 44 of row 8, to pin down where
  // one colour ends and the next begins.
  struct Case {
    int row, column, role;
  } cases[] = {
      {0, 0, COLOUR_PULLDOWN_LINES},  {1, 21, COLOUR_BACKGROUND},   {2, 9, COLOUR_INFO_DATA},
      {2, 12, COLOUR_INFO_TEXTS},     {2, 60, COLOUR_ORDER_DATA},   {2, 59, COLOUR_ORDER_BOX_LINES},
      {8, 43, COLOUR_INFO_TEXTS},     {8, 44, COLOUR_INFO_DATA},    {15, 10, COLOUR_EQU_1},
      {15, 22, COLOUR_EQU_2},         {15, 28, COLOUR_EQU_3},       {15, 29, COLOUR_INFO_DATA},
      {22, 7, COLOUR_NOTE_DATA_1},    {22, 12, COLOUR_NOTE_DATA_2}, {22, 15, COLOUR_NOTE_DATA_3},
      {22, 71, COLOUR_NOTE_DATA_3},   {22, 73, COLOUR_NOTE_LINES},  {22, 72, COLOUR_NOTE_BACKGROUND},
      {22, 1, COLOUR_NOTE_DATA_1},    {37, 3, COLOUR_NOTE_DATA_1},  {22, 4, COLOUR_BACKGROUND},
      {41, 1, COLOUR_SAMPLE_NUMBERS}, {41, 6, COLOUR_SAMPLE_NAMES}, {49, 79, COLOUR_NOTE_LINES},
  };
  Screen custom;
  std::array<uint8_t, COLOUR_TABLE_BYTES> table{};
  // With the role's own number as its attribute, the attribute read back names the role. In a real
  // colour table two roles could share a colour and hide a mix-up.
  for (int i = 0; i < COLOUR_TABLE_BYTES; ++i) table[i] = uint8_t(i);  // each role its own attribute
  custom.setColours(table);
  custom.paintTemplate();
  for (const Case& c : cases) EXPECT_EQ(custom.attribute(c.row, c.column), c.role) << c.row << "," << c.column;
}

TEST(Screen, PatternFields) {
  struct Case {
    std::array<uint8_t, 4> bytes;
    const char* field;
  } cases[] = {
      {{0x4C, 0x00, 0x80, 0x00}, "??4  00 .00 40"}, {{0x39, 0x00, 0x80, 0x00}, "A 3  00 .00 40"},
      {{0x1A, 0x00, 0x80, 0x00}, "A#1  00 .00 40"}, {{0xFF, 0xE5, 0x7C, 0x10}, "...  05 L10 3F"},
      {{0xFE, 0x1F, 0x0F, 0xFF}, "---  1F OFF 00"}, {{0xA0, 0x00, 0x00, 0x00}, "C :  00 .00 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(eventFieldText(NoteEvent{c.bytes}), c.field);
}

TEST(Screen, PutTextChangesCharactersOnly) {
  Screen s;
  s.paintTemplate();
  // Taken before any writing, to show later that the cell under "Hello" kept its colour.
  uint8_t before = s.attribute(12, 12);
  // An empty text writes nothing, and a short one neither pads nor clears what follows it, hence
  // the blank after "Hello".
  s.putText(12, 12, "");
  EXPECT_EQ(s.text(12, 12, 6), "      ");
  // The same cell as above, addressed by offset instead of row and column.
  s.putText(cellOffset(12, 12), "Hello");
  EXPECT_EQ(s.text(12, 12, 6), "Hello ");
  EXPECT_EQ(s.attribute(12, 12), before);
  // Past the last cell nothing is written (and nothing breaks).
  s.putText(49, 78, "abcdef");
  EXPECT_EQ(s.text(49, 78, 2), "ab");
}

TEST(Screen, EgaLayoutSavesAndBlanksRowsFortyToFortyTwo) {
  EditorHarness h(true);
  h.run();
  EXPECT_EQ(h.screen.paintedCells(), EGA_CELLS);
  EXPECT_EQ(h.display.rows(), EGA_ROWS);
  // In the taller layout row 41 belongs to the sample list; here these rows must be blank and in
  // the background colour.
  for (int r = 40; r <= 42; ++r) {
    EXPECT_EQ(h.row(r), std::string(80, ' '));
    EXPECT_EQ(h.screen.attribute(r, 0), h.screen.colour(COLOUR_BACKGROUND));
  }
  // The save buffer covers 3440 cells: row 43 (outside the layout) is not restored.
  h.screen.saveScreen();
  // 3440 cells are 43 rows of 80, rows 0 to 42. Both rows are overwritten after the save, so row
  // 42 returns to blanks while row 43 keeps its "XY".
  h.screen.putText(42, 0, "XY");
  h.screen.putText(43, 0, "XY");
  h.screen.restoreScreen();
  EXPECT_EQ(h.text(42, 0, 2), "  ");
  EXPECT_EQ(h.text(43, 0, 2), "XY");
  // Twice the 3440 cells of the layout.
  EXPECT_EQ(h.screen.cells().size(), 6880u);
}

}  // namespace
}  // namespace rux
