// A longer scripted session through the real main loop: three patterns written with the
// keyboard, arranged in the order list, blocks copied, deleted and cleared; afterwards every
// pattern holds exactly the rows it should, the arena is packed and the free memory exact.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/support/arena_checks.h"
#include "editor/input_wait.h"
#include "editor_harness.h"

namespace rux {
namespace {

constexpr uint8_t C2 = 0x20, E2 = 0x24;
constexpr uint8_t G3 = 0x37, A3 = 0x39, B3 = 0x3B;
constexpr uint8_t C4 = 0x40, D4 = 0x42, E4 = 0x44, F4 = 0x45;
constexpr uint8_t C5 = 0x50, D5 = 0x52;

struct Session : ::testing::Test {
  EditorHarness h;

  void editItem(int item) { h.menuItem(SCAN_F6, item); }
  void answer(int value) { h.answer(value); }
  void accept() { h.key(KEY_ENTER); }

  // Track 1 of every row holds the note, sample given; the other tracks are empty.
  static std::vector<uint8_t> rowsOf(const std::vector<NoteEvent>& track1) {
    std::vector<uint8_t> bytes;
    for (const NoteEvent& e : track1) {
      for (uint8_t b : e.bytes) bytes.push_back(b);
      for (int t = 1; t < 4; ++t)
        for (uint8_t b : EMPTY_EVENT.bytes) bytes.push_back(b);
    }
    return bytes;
  }
  static NoteEvent n(uint8_t note, uint8_t sample = 0) { return NoteEvent{{note, sample, 0x80, 0x00}}; }
};

TEST_F(Session, WritesArrangesCopiesAndDeletesWithTheArenaIntact) {
  // Pattern 1: C4 (sample 03), D4, E4, F4.
  h.type("c403\rd4\re4\rf4\r");
  // Pattern 2: G3 A3 B3, note off, no note, note off, C5 D5.
  h.scan(SCAN_INSERT);
  h.type("g3\ra3\rb3\r-.-c5\rd5\r");
  // Pattern 3: E2, then a C2 that the row-delete key takes away again, F2 G2.
  h.scan(SCAN_INSERT);
  h.type("e2\rc2\r");
  h.scan(SCAN_UP);
  h.key(127);
  h.scan(SCAN_DOWN);
  h.type("f2\rg2\r");
  h.run();
  EXPECT_EQ(h.text(6, 41, 3), "003");
  EXPECT_EQ(h.text(7, 41, 3), "003");

  // The order list: 1, 2, 3, 1; with Link the pattern window follows the order cursor.
  h.scan(SCAN_F2);
  h.type("001\r002\r003\r001\r");
  h.scan(SCAN_F8);
  h.scan(SCAN_HOME);
  h.scan(SCAN_DOWN);
  h.key(KEY_ENTER);  // Link patterns
  h.scan(SCAN_UP);
  h.scan(SCAN_UP);
  h.run();
  EXPECT_EQ(h.text(4, 60, 8), "003: 003");
  EXPECT_EQ(h.text(6, 41, 3), "003");
  EXPECT_EQ(h.text(22, 7, 3), "E 2");

  // Copy rows 1 to 8 of pattern 2 (7 rows) to row 2 of pattern 3: it grows to 8 rows.
  h.scan(SCAN_F1);
  h.scan(SCAN_ALT_C);
  accept();
  answer(2);
  answer(1);
  answer(8);
  answer(3);
  answer(2);
  // Delete rows 2 to 5 of pattern 2.
  editItem(6);
  answer(2);
  answer(2);
  answer(5);
  // Clear row 2 of pattern 1 on track 1.
  editItem(7);
  h.type("234");
  accept();
  answer(1);
  answer(2);
  answer(2);
  h.run();

  std::map<int, std::vector<NoteEvent>> expected{
      {1, {n(C4, 3), n(NOTE_NONE), n(E4), n(F4)}},
      {2, {n(G3), n(NOTE_NONE), n(NOTE_OFF), n(C5), n(D5)}},
      {3, {n(E2), n(G3), n(A3), n(B3), n(NOTE_OFF), n(NOTE_NONE), n(NOTE_OFF), n(C5)}},
  };
  expected[1][1] = EMPTY_EVENT;
  uint32_t rows = 0;
  for (int p = 0; p < PATTERNS; ++p) {
    auto found = expected.find(p);
    std::vector<uint8_t> want = found == expected.end() ? std::vector<uint8_t>{} : rowsOf(found->second);
    EXPECT_EQ(test::patternRows(h.module, p), want) << "pattern " << p;
    rows += h.module.patterns[p].rows;
  }
  EXPECT_EQ(rows, 17u);
  EXPECT_TRUE(test::arenaPacked(h.module));
  EXPECT_TRUE(test::endRowsMarked(h.module));
  EXPECT_EQ(h.module.freeParagraphs(), 62789 - 1 - 289 - 17);
  EXPECT_EQ(h.text(8, 12, 6), std::to_string((62789 - 1 - 289 - 17) * 16));
  EXPECT_EQ(std::vector<uint8_t>(h.module.orderList.begin() + 1, h.module.orderList.begin() + 6),
            (std::vector<uint8_t>{1, 2, 3, 1, 0}));
  // The pattern window shows pattern 3 as it now is.
  EXPECT_EQ(h.text(7, 41, 3), "008");
  EXPECT_EQ(h.text(23, 7, 3), "G 3");
  EXPECT_EQ(h.text(29, 7, 3), "C 5");
  EXPECT_EQ(h.text(30, 7, 3), "***");
}

}  // namespace
}  // namespace rux
