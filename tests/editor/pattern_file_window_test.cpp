#include <gtest/gtest.h>

#include "file_session.h"
#include "files/file_io.h"
#include "files/pattern_file.h"

namespace rux {
namespace {

constexpr int LOAD_PATTERN_ITEM = 3;
constexpr int SAVE_PATTERN_ITEM = 9;

void giveRows(Module& module, int pattern, uint16_t rows, uint8_t fill) {
  PatternFile file;
  file.name.assign("ROWS" + std::to_string(rows));
  file.rows = rows;
  file.rowBytes.assign(std::size_t(rows) * 16, fill);
  ASSERT_TRUE(placePattern(module, pattern, file));
}

TEST(PatternFileWindow, ShorterPatternFreesMemoryAndKeepsTheViewInside) {
  FileSession s(testName());
  giveRows(s.module, 2, 16, 0x31);
  ASSERT_TRUE(writeFileReplacing(s.folder / "P16.RXP", encodePatternFile(s.module, 2)));
  giveRows(s.module, 1, 64, 0x42);
  std::string freeBefore, freeAfter, lengthAfter, rowNumber, notice;
  s.then([&](FileSession& f) {
    freeBefore = f.text(8, 12, 6);
    f.state.topRow = 40;  // row 47 under the cursor
    f.state.cursorLine = 8;
    f.menuItem(SCAN_F4, LOAD_PATTERN_ITEM);
    f.keys("p16");
    f.enter();
  });
  s.then([&](FileSession& f) {
    freeAfter = f.text(8, 12, 6);
    lengthAfter = f.text(7, 41, 3);
    rowNumber = f.text(5, 41, 3);
  });
  s.run();
  EXPECT_EQ(std::stoi(freeAfter) - std::stoi(freeBefore), 768);
  EXPECT_EQ(lengthAfter, "016");
  // The cursor's row is gone: it stands on the endRow, and all 16 lines show the pattern.
  EXPECT_EQ(s.state.topRow, 1);
  EXPECT_EQ(s.state.cursorLine, 16);
  EXPECT_EQ(rowNumber, "017");
  EXPECT_EQ(s.module.patterns[1].name.str(), "ROWS16    ");
}

TEST(PatternFileWindow, MessagesOfTheLoad) {
  FileSession s(testName());
  std::vector<std::string> seen;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, LOAD_PATTERN_ITEM);
    f.keys("MISSING");
    f.enter();
  });
  s.then([&](FileSession& f) {
    seen.push_back(f.messageRow());
    f.enter();
  });
  s.run();
  // The slot's directory holds the folder the DOS way; the message shows it the Linux way.
  std::string text = "File \"" + (s.folder / "MISSING.RXP").string() + "\" not found!";
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find(text), std::string::npos) << seen[0];
}

// Nobody, root included, can create a file in /proc: the save fails, and the file that was
// there stays as it was.
TEST(PatternFileWindow, SaveIntoAnUnwritableDirectory) {
  FileSession s(testName());
  // A block whose pattern slot has no extension, so that the answer names /proc/version.
  std::vector<uint8_t> raw(s.config.raw().begin(), s.config.raw().end());
  raw[17 + DIR_PATTERNS * 58 + 53] = 0;
  s.config = ConfigBlock(raw);
  ASSERT_EQ(s.config.extension(DIR_PATTERNS), "");
  auto before = readWholeFile("/proc/version");
  ASSERT_TRUE(before);
  std::vector<std::string> seen;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, SAVE_PATTERN_ITEM);
    f.keys("\\proc\\version");
  });
  s.then([&](FileSession& f) { f.enter(); });
  s.then([&](FileSession& f) {
    seen.push_back(f.messageRow());  // the overwrite question
    f.keys("y");
  });
  s.then([&](FileSession& f) {
    seen.push_back(f.messageRow());
    f.enter();
  });
  s.run();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find("Overwrite read-only file: N"), std::string::npos) << seen[0];
  EXPECT_NE(seen[1].find("Can't create file \"/PROC/VERSION\": no such file or directory."), std::string::npos)
      << seen[1];
  EXPECT_EQ(readWholeFile("/proc/version"), before);
}

}  // namespace
}  // namespace rux
