#include "files/pattern_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "files/file_io.h"
#include "files_session.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

// Gives pattern p `rows` rows whose bytes tell the pattern, row and byte apart.
void fillPattern(Module& module, int p, uint16_t rows) {
  PatternFile file;
  file.name.assign("PAT" + std::to_string(p));
  file.rows = rows;
  // The sum wraps at 8 bits. Pattern 2 starts with byte 2 * 7 + 0 + 0 + 1 = 15, and its next row
  // with 18.
  for (uint16_t r = 0; r < rows; ++r)
    for (uint32_t b = 0; b < PARAGRAPH_BYTES; ++b) file.rowBytes.push_back(uint8_t(p * 7 + r * 3 + b + 1));
  // In a void helper a fatal assertion leaves only the helper: the calling test goes on with the
  // failure recorded.
  ASSERT_TRUE(placePattern(module, p, file));
}

// Every pattern packed upward from arenaFirst with its endRow in place.
void expectPacked(const Module& module) {
  Paragraph next = module.arena.first();
  for (int p = 0; p < PATTERNS; ++p) {
    ASSERT_EQ(module.patterns[p].segment, next) << "pattern " << p;
    // Asking for the event at row number `rows` reads one past the last real row, which is where
    // the end row lies. A row is one paragraph of 16 bytes, four tracks of 4 bytes.
    for (int t = 0; t < 4; ++t) ASSERT_EQ(module.event(p, module.patterns[p].rows, t), END_EVENT) << "pattern " << p;
    // The 1 is the end row's paragraph, so even an empty pattern takes up space.
    next = Paragraph(next + module.patterns[p].rows + 1);
  }
}

// Copies the rows together with the end row, hence rows + 1 paragraphs. A copy is needed because a
// later load moves or overwrites the arena bytes a span would point at.
std::vector<uint8_t> patternBytes(const Module& module, int p) {
  auto span = module.arena.span(module.rowLinear(p, 0), uint32_t(module.patterns[p].rows + 1) * PARAGRAPH_BYTES);
  return {span.begin(), span.end()};
}

// Adds to the session the two round trips the tests are made of: both set the current pattern,
// queue one path in the dialog and call the code under test.
class PatternFiles : public FilesSession {
 protected:
  void TearDown() override {
    // A test may leave dir without write permission. The permissions are given back before the
    // base class does its own teardown.
    fs::permissions(dir, fs::perms::owner_all);
    FilesSession::TearDown();
  }
  std::string path(const std::string& name) { return (dir / name).string(); }
  // Saves pattern into the named file; what the save said is left in dialog.messages, apart
  // from the report of a written file, which is checked and taken away.
  void save(int pattern, const std::string& name) {
    state.currentPattern = pattern;
    dialog.fileNames.push_back(path(name));
    savePatternFile(module, state, dialog);
    // No report means the save was refused or declined, and whatever was said stays for the test
    // to check.
    if (std::find(dialog.messages.begin(), dialog.messages.end(), savedText(path(name))) == dialog.messages.end())
      return;
    // The report has to be the last message, since pop_back takes away the last one whatever it
    // is.
    EXPECT_EQ(dialog.messages.back(), savedText(path(name)));
    dialog.messages.pop_back();
  }
  bool load(int pattern, const std::string& name) {
    state.currentPattern = pattern;
    dialog.fileNames.push_back(path(name));
    return loadPatternFile(module, engine, state, dialog);
  }
};

TEST_F(PatternFiles, SixtyFourRowsIntoAnEmptyPattern) {
  fillPattern(module, 2, 64);
  fillPattern(module, 3, 5);
  fillPattern(module, 9, 2);
  save(2, "p64.rxp");
  auto written = readWholeFile(dir / "p64.rxp");
  ASSERT_TRUE(written);
  // The header is 10 bytes of name, a zero byte and a 16-bit row count with the low byte first, 13
  // in all. The rows follow without the end row: 64 * 16 = 1024.
  ASSERT_EQ(written->size(), 13u + 1024u);
  EXPECT_EQ(std::string(written->begin(), written->begin() + 10), "PAT2      ");
  EXPECT_EQ((*written)[10], 0);
  EXPECT_EQ((*written)[11] | ((*written)[12] << 8), 64);
  EXPECT_EQ(dialog.notices, (std::vector<std::string>{"Saving file \"" + path("p64.rxp") + "\"."}));
  EXPECT_EQ(dialog.askedSlots, (std::vector<int>{DIR_PATTERNS}));

  // Taken after the save and before the load, so the differences below come from the load alone.
  std::vector<Paragraph> before;
  std::vector<std::vector<uint8_t>> contents;
  for (int p = 0; p < PATTERNS; ++p) {
    before.push_back(module.patterns[p].segment);
    contents.push_back(patternBytes(module, p));
  }
  int32_t freeBefore = module.freeParagraphs();
  // Cleared so that the bits found afterwards were set by the load.
  state.refreshMask = 0;
  ASSERT_TRUE(load(1, "p64.rxp"));
  EXPECT_EQ(module.patterns[1].rows, 64);
  EXPECT_EQ(module.patterns[1].name.str(), "PAT2      ");
  EXPECT_EQ(patternBytes(module, 1), contents[2]);
  // Pattern 1 was empty and gains 64 rows of one paragraph each, so the patterns above it move up
  // by 64 with their bytes unchanged.
  for (int p = 2; p < PATTERNS; ++p) {
    EXPECT_EQ(module.patterns[p].segment, before[p] + 64) << p;
    EXPECT_EQ(patternBytes(module, p), contents[p]) << p;
  }
  EXPECT_EQ(module.freeParagraphs(), freeBefore - 64);
  EXPECT_EQ(state.refreshMask, REFRESH_ALL);
  EXPECT_EQ(dialog.openNotices, 0);
  EXPECT_TRUE(dialog.messages.empty());
  expectPacked(module);
}

// The shrinking case: 64 - 16 = 48 rows fewer, and 48 * 16 = 768 bytes given back.
TEST_F(PatternFiles, SixteenRowsIntoASixtyFourRowPatternFree768Bytes) {
  fillPattern(module, 1, 16);
  save(1, "p16.rxp");
  fillPattern(module, 4, 64);
  fillPattern(module, 5, 3);
  // The highest pattern gets rows too, so a move that stopped early would show in its bytes.
  fillPattern(module, 255, 4);
  std::vector<std::vector<uint8_t>> contents;
  for (int p = 0; p < PATTERNS; ++p) contents.push_back(patternBytes(module, p));
  Paragraph above = module.patterns[5].segment;
  uint32_t freeBytes = uint32_t(module.freeParagraphs()) * 16;
  ASSERT_TRUE(load(4, "p16.rxp"));
  EXPECT_EQ(module.patterns[4].rows, 16);
  EXPECT_EQ(patternBytes(module, 4), contents[1]);
  EXPECT_EQ(module.patterns[5].segment, above - 48);
  EXPECT_EQ(uint32_t(module.freeParagraphs()) * 16, freeBytes + 768);
  for (int p = 5; p < PATTERNS; ++p) EXPECT_EQ(patternBytes(module, p), contents[p]) << p;
  expectPacked(module);
}

// With equal row counts nothing has to move, so the segments must be the very same as before.
TEST_F(PatternFiles, SameRowCountChangesOnlyRowsAndName) {
  fillPattern(module, 1, 8);
  save(1, "same.rxp");
  fillPattern(module, 6, 8);
  fillPattern(module, 7, 1);
  std::vector<Paragraph> before;
  for (const PatternSlot& p : module.patterns) before.push_back(p.segment);
  auto seventh = patternBytes(module, 7);
  ASSERT_TRUE(load(6, "same.rxp"));
  for (int p = 0; p < PATTERNS; ++p) EXPECT_EQ(module.patterns[p].segment, before[p]);
  EXPECT_EQ(module.patterns[6].name.str(), "PAT1      ");
  EXPECT_EQ(patternBytes(module, 6), patternBytes(module, 1));
  EXPECT_EQ(patternBytes(module, 7), seventh);
}

// Pattern 3 is still empty when it is saved, so the file is a bare header. Loaded over 20 rows, it
// leaves pattern 2 with one paragraph, and pattern 3 starts right after it.
TEST_F(PatternFiles, ZeroRowsLeaveTheEndRowOnly) {
  save(3, "empty.rxp");
  EXPECT_EQ(readWholeFile(dir / "empty.rxp")->size(), 13u);
  fillPattern(module, 2, 20);
  fillPattern(module, 3, 2);
  ASSERT_TRUE(load(2, "empty.rxp"));
  EXPECT_EQ(module.patterns[2].rows, 0);
  // An unnamed pattern is saved as ten spaces, and these replace the name PAT2.
  EXPECT_EQ(module.patterns[2].name.str(), "          ");
  EXPECT_EQ(module.patterns[3].segment, module.patterns[2].segment + 1);
  expectPacked(module);
}

// No pattern lies above 255, so the growth takes free paragraphs without moving another pattern.
TEST_F(PatternFiles, LastPatternGrowsIntoTheFreeSpace) {
  fillPattern(module, 1, 30);
  save(1, "p30.rxp");
  ASSERT_TRUE(load(255, "p30.rxp"));
  EXPECT_EQ(module.patterns[255].rows, 30);
  expectPacked(module);
}

TEST_F(PatternFiles, TooBigForTheFreeMemoryChangesNothing) {
  // Both files are written before the module is replaced by the small one, which could not hold
  // these patterns along with the others.
  fillPattern(module, 1, 211);
  save(1, "p211.rxp");
  fillPattern(module, 1, 210);
  save(1, "p210.rxp");
  module = Module(1, 1 + 512);  // 512 paragraphs: 223 free when empty
  fillPattern(module, 1, 10);
  fillPattern(module, 2, 12);
  // The rows filled above take 10 + 12 = 22 of the 223 free paragraphs.
  ASSERT_EQ(module.freeParagraphs(), 201);
  auto first = patternBytes(module, 1);
  auto second = patternBytes(module, 2);
  EXPECT_FALSE(load(1, "p211.rxp"));  // 201 more rows would take the spare paragraph's place
  EXPECT_EQ(dialog.messages, (std::vector<std::string>{"Out of memory! Pattern too big."}));
  EXPECT_EQ(module.patterns[1].rows, 10);
  EXPECT_EQ(patternBytes(module, 1), first);
  EXPECT_EQ(patternBytes(module, 2), second);
  EXPECT_EQ(module.freeParagraphs(), 201);
  EXPECT_EQ(dialog.openNotices, 0);
  EXPECT_TRUE(load(1, "p210.rxp"));
  // Going from 10 to 210 rows takes 200 of the 201 free paragraphs. One row more would take the
  // last one, and that is the load refused above.
  EXPECT_EQ(module.freeParagraphs(), 1);
  EXPECT_EQ(patternBytes(module, 2), second);
  expectPacked(module);
}

// A file that ends inside its header or its rows (an empty one among them) is refused, and the
// pattern keeps its rows and its name.
TEST_F(PatternFiles, FileCutShortOrLongerIsRefusedAndChangesNothing) {
  std::vector<uint8_t> whole(13 + 10 * 16, 0x11);
  std::copy_n("SHORT     ", 10, whole.begin());
  whole[10] = 0;
  whole[11] = 10;  // 10 rows
  whole[12] = 0;
  fillPattern(module, 1, 4);
  fillPattern(module, 2, 3);
  const std::vector<uint8_t> before = patternBytes(module, 1), second = patternBytes(module, 2);
  for (std::size_t size : {std::size_t(0), std::size_t(2), std::size_t(12), std::size_t(13),
                           std::size_t(13 + 3 * 16 + 7), whole.size() - 1}) {
    dialog.messages.clear();
    write("short.rxp", std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(size)));
    EXPECT_FALSE(load(1, "SHORT.RXP")) << size;  // found without regard to case
    EXPECT_EQ(dialog.messages, std::vector<std::string>{"File is cut short! Can't load."}) << size;
    EXPECT_EQ(module.patterns[1].name.str(), "PAT1      ") << size;
    EXPECT_EQ(patternBytes(module, 1), before) << size;
    EXPECT_EQ(patternBytes(module, 2), second) << size;
    EXPECT_EQ(dialog.openNotices, 0) << size;
  }
  // A file that goes on beyond its rows is another kind of file (text, another program's).
  for (std::size_t more : {std::size_t(1), std::size_t(16), std::size_t(1000)}) {
    dialog.messages.clear();
    std::vector<uint8_t> longer = whole;
    longer.resize(whole.size() + more, 'x');
    write("short.rxp", longer);
    EXPECT_FALSE(load(1, "SHORT.RXP")) << more;
    EXPECT_EQ(dialog.messages, std::vector<std::string>{"Not a pattern file! Can't load."}) << more;
    EXPECT_EQ(patternBytes(module, 1), before) << more;
  }
  write("short.rxp", whole);
  ASSERT_TRUE(load(1, "SHORT.RXP"));
  EXPECT_EQ(module.patterns[1].rows, 10);
  EXPECT_EQ(module.event(1, 9, 3).bytes, (std::array<uint8_t, 4>{0x11, 0x11, 0x11, 0x11}));
  expectPacked(module);
}

TEST_F(PatternFiles, MissingFileAndCancelledPrompt) {
  fillPattern(module, 1, 4);
  EXPECT_FALSE(load(1, "nothing.rxp"));
  EXPECT_EQ(dialog.messages, (std::vector<std::string>{"File \"" + path("nothing.rxp") + "\" not found!"}));
  state.currentPattern = 1;
  // The load above used up the only queued name, so the dialog now answers with an empty string,
  // as for a cancelled prompt.
  EXPECT_FALSE(loadPatternFile(module, engine, state, dialog));  // empty answer
  savePatternFile(module, state, dialog);
  // The one message is still the one about the missing file: cancelling adds neither a message nor
  // a notice.
  EXPECT_EQ(dialog.messages.size(), 1u);
  EXPECT_TRUE(dialog.notices.empty());
  EXPECT_EQ(module.patterns[1].rows, 4);
}

TEST_F(PatternFiles, DeclinedOverwriteKeepsTheOldFile) {
  fillPattern(module, 1, 4);
  save(1, "keep.rxp");
  auto old = readWholeFile(dir / "keep.rxp");
  // The new row count makes the two files differ, so a file written in spite of the refusal would
  // be noticed.
  fillPattern(module, 1, 9);
  dialog.overwrite = false;
  save(1, "keep.rxp");
  EXPECT_EQ(readWholeFile(dir / "keep.rxp"), old);
}

// Root may write into a directory without write permission, so the unwritable directory
// is /proc, where nobody can create files; its files stay as they were.
TEST_F(PatternFiles, SaveIntoAnUnwritableDirectoryKeepsTheOldFile) {
  fillPattern(module, 1, 4);
  auto before = readWholeFile("/proc/version");
  ASSERT_TRUE(before);
  state.currentPattern = 1;
  dialog.fileNames.push_back("\\PROC\\VERSION");
  savePatternFile(module, state, dialog);
  EXPECT_EQ(dialog.messages,
            (std::vector<std::string>{"Can't create file \"/PROC/VERSION\": no such file or directory."}));
  EXPECT_EQ(readWholeFile("/proc/version"), before);
  EXPECT_EQ(dialog.openNotices, 0);

  save(1, "old.rxp");
  auto old = readWholeFile(dir / "old.rxp");
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  fillPattern(module, 1, 9);
  dialog.messages.clear();
  save(1, "old.rxp");
  bool rootWrites = dialog.messages.empty();  // permissions do not bind root (the report is taken away)
  if (!rootWrites) {
    EXPECT_EQ(dialog.messages, (std::vector<std::string>{"Can't create file \"" + path("old.rxp") + "\"!"}));
    EXPECT_EQ(readWholeFile(dir / "old.rxp"), old);
  }
}

TEST(PatternView, FitViewKeepsTheCursorRowWhenItStillExists) {
  struct Case {
    int topRow, cursorLine, rows, wantTop, wantLine;
  } cases[] = {
      {40, 8, 64, 40, 8},   // unchanged
      {40, 8, 50, 35, 13},  // view pulled back, cursor stays on row 47
      {40, 8, 30, 15, 16},  // row 47 gone: cursor on the endRow (row 30)
      {40, 8, 10, 0, 11},   // short pattern: view at 0, cursor on the endRow
      {0, 16, 15, 0, 16},   // 16 lines with the endRow
      {0, 5, 0, 0, 1},      // empty pattern
      {2, 3, 20, 2, 3},
  };
  for (const Case& c : cases) {
    EditorState s;
    s.topRow = c.topRow;
    s.cursorLine = c.cursorLine;
    s.fitViewTo(c.rows);
    EXPECT_EQ(s.topRow, c.wantTop) << c.topRow << "/" << c.cursorLine << " into " << c.rows;
    EXPECT_EQ(s.cursorLine, c.wantLine) << c.topRow << "/" << c.cursorLine << " into " << c.rows;
  }
}

}  // namespace
}  // namespace rux
