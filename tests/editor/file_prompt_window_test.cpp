#include <gtest/gtest.h>

#include <fstream>

#include "file_session.h"
#include "files/file_io.h"

namespace rux {
namespace {

constexpr int LOAD_PATTERN_ITEM = 3;
constexpr int SAVE_PATTERN_ITEM = 9;

void touch(const fs::path& file) { std::ofstream(file) << "x"; }

TEST(FilePromptWindow, AnswersBecomePathsInTheSlotsDirectory) {
  FileSession s(testName());
  fs::path here = s.folder / "here";
  fs::create_directories(here);
  fs::path cwd = fs::current_path();
  fs::current_path(here);
  std::string absolute = dosFolder(s.folder).substr(0, dosFolder(s.folder).size() - 1);  // \tmp\rux-...
  for (const std::string& answer :
       std::vector<std::string>{"SONG", "SONG.X", "SONG.", "A:SONG", ".\\SONG2", absolute + "\\ABS"}) {
    s.then([answer](FileSession& f) {
      f.menuItem(SCAN_F4, SAVE_PATTERN_ITEM);
      f.keys(answer);
      f.enter();
      f.enter();  // "File ... saved."
    });
  }
  std::string promptRow;
  s.then([&](FileSession& f) {
    f.menuItem(SCAN_F4, SAVE_PATTERN_ITEM);
    f.keys("song");
  });
  s.then([&](FileSession& f) {
    promptRow = f.messageRow();
    f.esc();
  });
  s.run();
  fs::current_path(cwd);
  EXPECT_TRUE(fs::is_regular_file(s.folder / "SONG.RXP"));
  EXPECT_TRUE(fs::is_regular_file(s.folder / "SONG.X"));
  EXPECT_TRUE(fs::is_regular_file(s.folder / "SONG..RXP"));
  EXPECT_TRUE(fs::is_regular_file(here / "SONG.RXP"));   // A: is dropped, the rest stays as typed
  EXPECT_TRUE(fs::is_regular_file(here / "SONG2.RXP"));  // .\ is the current directory
  EXPECT_TRUE(fs::is_regular_file(s.folder / "ABS.RXP"));
  EXPECT_EQ(readWholeFile(s.folder / "SONG.RXP")->size(), 13u);
  // The prompt window: "Filename: " and 60 cells, typed letters in capitals.
  EXPECT_EQ(promptRow.substr(1, 16), "\xBA  Filename: SON");
  EXPECT_EQ(promptRow.substr(17, 2), "G ");
  EXPECT_EQ(promptRow[76], '\xBA');
}

TEST(FilePromptWindow, DirectoryListSortsAndPicks) {
  FileSession s(testName());
  for (const char* name :
       {"zeta.rxp", "Beta.RXP", "alpha.rxp", "ALPHA2.RXP", "notes.txt", "b2.rxp", "c1.rxp", "c2.rxp"})
    touch(s.folder / name);
  std::vector<uint8_t> noRows(13, 0);  // a pattern file without rows, named "x"
  noRows[0] = 'x';
  ASSERT_TRUE(writeFileReplacing(s.folder / "zeta.rxp", noRows));
  fs::create_directories(s.folder / "dir.rxp");
  std::vector<std::string> rows;
  std::vector<uint8_t> selectedAttributes;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, LOAD_PATTERN_ITEM);
    f.enter();  // empty answer: the list
  });
  s.then([&](FileSession& f) {
    for (int r = 22; r <= 26; ++r) rows.push_back(f.screen.rowText(r));
    for (int c = 0; c < 12; ++c) selectedAttributes.push_back(f.attribute(24, 1 + c));
    selectedAttributes.push_back(f.attribute(24, 14));
    f.keys("z");
  });
  s.then([&](FileSession& f) {
    selectedAttributes.push_back(f.attribute(25, 1));  // zeta.rxp, the seventh name
    f.scan(SCAN_RIGHT);                                // past the last: the first
  });
  s.then([&](FileSession& f) {
    selectedAttributes.push_back(f.attribute(24, 1));
    f.scan(SCAN_LEFT);  // before the first: the last
    f.scan(SCAN_UP);    // up from the second line: the first line
  });
  s.then([&](FileSession& f) {
    selectedAttributes.push_back(f.attribute(24, 1));
    f.keys("*");  // not a jump key
    f.scan(SCAN_END);
    f.enter();
  });
  s.run();
  // 7 names, 2 lines: window from row 23 (24 − 2 div 2) to row 26, columns 0 to 78.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].substr(0, 5), " 001 ");  // the pattern's first row number, above the window
  EXPECT_EQ(rows[1].substr(0, 2), "\xC9\xCD");
  EXPECT_EQ(rows[1][78], '\xBB');
  EXPECT_EQ(rows[2],
            "\xBA"
            "ALPHA2.RXP   Beta.RXP     alpha.rxp    b2.rxp       c1.rxp       c2.rxp      \xBA ");
  EXPECT_EQ(rows[3].substr(0, 14),
            "\xBA"
            "zeta.rxp     ");
  EXPECT_EQ(rows[4].substr(0, 2), "\xC8\xCD");
  uint8_t cursor = s.config.colour(18);
  uint8_t background = s.config.colour(19);
  for (int c = 0; c < 12; ++c) EXPECT_EQ(selectedAttributes[std::size_t(c)], cursor) << c;
  EXPECT_EQ(selectedAttributes[12], background);
  EXPECT_EQ(selectedAttributes[13], cursor);
  EXPECT_EQ(selectedAttributes[14], cursor);
  EXPECT_EQ(selectedAttributes[15], cursor);
  // End picked zeta.rxp.
  EXPECT_EQ(s.module.patterns[1].name.str().substr(0, 1), "x");
}

TEST(FilePromptWindow, LetterJumpIsCaseBlindAndEscCancels) {
  FileSession s(testName());
  for (const char* name : {"KICK.RXP", "snare.rxp", "Song.rxp"}) touch(s.folder / name);
  std::vector<uint8_t> at;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, LOAD_PATTERN_ITEM);
    f.enter();
    f.keys("s");
  });
  s.then([&](FileSession& f) {
    // Sorted: KICK.RXP, Song.rxp, snare.rxp: 's' finds Song.rxp first.
    at.push_back(f.attribute(25, 14));
    at.push_back(f.attribute(25, 27));
    f.esc();
  });
  s.run();
  EXPECT_EQ(at, (std::vector<uint8_t>{s.config.colour(18), s.config.colour(19)}));
  EXPECT_EQ(s.module.patterns[1].name.str(), "          ");
}

TEST(FilePromptWindow, LongNamesShowApartAndLoadWhole) {
  FileSession s(testName());
  for (const char* which : {"one", "two"}) {
    std::vector<uint8_t> file(13, 0);  // a pattern of no rows named "one" or "two"
    std::copy_n("          ", 10, file.begin());
    std::copy_n(which, 3, file.begin());
    ASSERT_TRUE(writeFileReplacing(s.folder / (std::string("long-name-number-") + which + ".rxp"), file));
  }
  std::string shown;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, LOAD_PATTERN_ITEM);
    f.enter();
  });
  s.then([&](FileSession& f) {
    shown = f.text(25, 0, 28);  // one line: the window spans rows 24 to 26
    f.scan(SCAN_RIGHT);
    f.enter();
  });
  s.run();
  EXPECT_EQ(shown,
            "\xBA"
            "long-~ne.rxp long-~wo.rxp  ");
  EXPECT_EQ(s.module.patterns[1].name.str(), "two       ");
}

// Esc cancels a file prompt, whatever its line holds: no list opens, nothing is loaded or
// saved. Enter on an empty line shows the list.
TEST(FilePromptWindow, EscCancelsAndAnEmptyLineLists) {
  FileSession s(testName());
  touch(s.folder / "ONE.RXP");
  std::vector<std::string> after;
  for (const char* typed : {"", "ONE"}) {
    s.then([typed](FileSession& f) {
      f.menuItem(SCAN_F4, LOAD_PATTERN_ITEM);
      f.keys(typed);
      f.esc();
    });
    s.then([&](FileSession& f) {
      after.push_back(f.messageRow());
      f.scan(SCAN_ALT_W);
      f.esc();
    });
    s.then([&](FileSession& f) { after.push_back(f.messageRow()); });
  }
  std::string list;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, LOAD_PATTERN_ITEM);
    f.enter();
  });
  s.then([&](FileSession& f) {
    list = f.messageRow();
    f.esc();
  });
  s.run();
  ASSERT_EQ(after.size(), 4u);
  for (const std::string& row : after) {
    EXPECT_EQ(row.find("ONE.RXP"), std::string::npos) << row;
    EXPECT_EQ(row.find("Filename"), std::string::npos) << row;
  }
  EXPECT_NE(list.find("ONE.RXP"), std::string::npos) << list;
  EXPECT_EQ(std::distance(fs::directory_iterator(s.folder), fs::directory_iterator()), 1);
}

// A name as long as Linux takes (255 bytes) is typed whole, and offered whole by the next
// save, which writes that file again.
TEST(FilePromptWindow, LongNamesAreTypedAndOfferedWhole) {
  FileSession s(testName());
  const std::string name = std::string(251, 'L') + ".RXM";
  std::string offered;
  s.then([&](FileSession& f) {
    f.scan(SCAN_ALT_W);
    f.keys(name);
    f.enter();
    f.enter();  // "File ... saved."
    f.scan(SCAN_ALT_W);
  });
  s.then([&](FileSession& f) {
    offered = f.messageRow();
    f.enter();
    f.enter();  // "Overwrite old file: Y"
    f.enter();  // "File ... saved."
  });
  s.run();
  // The line shows the name's end after a '«'.
  EXPECT_NE(offered.find("Filename: \xAE" + std::string(54, 'L') + ".RXM"), std::string::npos) << offered;
  ASSERT_TRUE(fs::is_regular_file(s.folder / name));
  EXPECT_EQ(std::distance(fs::directory_iterator(s.folder), fs::directory_iterator()), 1);
  EXPECT_EQ(s.editor.history.filed.path, s.path(name));
}

TEST(FilePromptWindow, NoFilesFound) {
  FileSession s(testName());
  touch(s.folder / "other.txt");
  std::string message;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, LOAD_PATTERN_ITEM);
    f.enter();
  });
  s.then([&](FileSession& f) {
    message = f.messageRow();
    f.enter();
  });
  s.run();
  // "No files found!" (15 characters): a = 32, the window from column 29 to 49.
  EXPECT_EQ(message.substr(29, 21), "\xBA  No files found!  \xBA");
}

TEST(FilePromptWindow, OverwriteQuestion) {
  FileSession s(testName());
  std::string question;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, SAVE_PATTERN_ITEM);
    f.keys("KEEP");
    f.enter();
    f.enter();  // "File ... saved."
  });
  s.then([](FileSession& f) {
    f.module.patterns[1].name.assign("CHANGED");
    f.menuItem(SCAN_F4, SAVE_PATTERN_ITEM);
    f.keys("KEEP");
    f.enter();
  });
  s.then([&](FileSession& f) {
    question = f.messageRow();
    f.keys("n");
  });
  s.run();
  EXPECT_EQ(question.substr(26, 27), "\xBA  Overwrite old file: Y  \xBA");
  auto kept = readWholeFile(s.folder / "KEEP.RXP");
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::string(kept->begin(), kept->begin() + 10), "          ");

  FileSession yes(testName() + "Yes");
  yes.then([](FileSession& f) {
    f.menuItem(SCAN_F4, SAVE_PATTERN_ITEM);
    f.keys("KEEP");
    f.enter();
    f.enter();  // "File ... saved."
  });
  yes.then([](FileSession& f) {
    f.module.patterns[1].name.assign("CHANGED");
    f.menuItem(SCAN_F4, SAVE_PATTERN_ITEM);
    f.keys("KEEP");
    f.enter();
    f.enter();  // the default answer Y
  });
  yes.run();
  auto bytes = readWholeFile(yes.folder / "KEEP.RXP");
  EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 10), "CHANGED   ");
}

}  // namespace
}  // namespace rux

namespace rux {
namespace {

TEST(FilePromptWindow, FullListFillsTheScreen) {
  for (bool ega : {false, true}) {
    FileSession s(testName() + (ega ? "e" : "v"));
    if (ega) s.screen.applyEgaLayout();
    for (int i = 0; i < 300; ++i) touch(s.folder / ('P' + std::to_string(1000 + i) + ".RXP"));
    std::vector<std::string> rows;
    s.then([](FileSession& f) {
      f.menuItem(SCAN_F4, LOAD_PATTERN_ITEM);
      f.enter();
    });
    s.then([&](FileSession& f) {
      for (int r = 0; r < 50; ++r) rows.push_back(f.screen.rowText(r));
      f.esc();
    });
    s.run();
    ASSERT_EQ(rows.size(), 50u);
    // 276 names in 46 lines: rows 1 to 48; 234 in 39 lines from row 2 in the 43-line layout.
    int top = ega ? 2 : 1;
    int bottom = ega ? 42 : 48;
    EXPECT_EQ(rows[std::size_t(top)].substr(0, 2), "\xC9\xCD") << ega;
    EXPECT_EQ(rows[std::size_t(bottom)].substr(0, 2), "\xC8\xCD") << ega;
    // The first lines of all 300 names, sorted.
    std::vector<std::string> shown;
    for (int r = top + 1; r < bottom; ++r)
      for (int k = 0; k < 6; ++k) {
        std::string cell = rows[std::size_t(r)].substr(std::size_t(13 * k + 1), 12);
        if (cell[0] == 'P') shown.push_back(cell);
      }
    EXPECT_EQ(shown.size(), ega ? 234u : 276u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.front(), "P1000.RXP   ");
  }
}

// 2001 files: End reaches the last of them, which shows and loads; the frame marks the lines
// above those in view. Typing a name's start goes back to it.
TEST(FilePromptWindow, EveryFileIsListed) {
  FileSession s(testName());
  for (int i = 0; i < 2001; ++i) touch(s.folder / ('P' + std::to_string(1000 + i) + ".RXP"));
  std::vector<uint8_t> last(13, 0);
  std::copy_n("LAST      ", 10, last.begin());
  ASSERT_TRUE(writeFileReplacing(s.folder / "ZZ-LAST.RXP", last));
  std::vector<std::string> rows;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, LOAD_PATTERN_ITEM);
    f.enter();
    f.scan(SCAN_END);
  });
  s.then([&](FileSession& f) {
    for (int r = 0; r < 50; ++r) rows.push_back(f.screen.rowText(r));
    f.enter();
  });
  s.run();
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows[1].substr(77, 2), "\x1E\xBB");  // lines above
  // Name 2001 of 2002, on the last line of all, the last in view.
  EXPECT_EQ(rows[47].substr(13 * 3 + 1, 12), "ZZ-LAST.RXP ");
  EXPECT_EQ(rows[48].substr(77, 2), "\xCD\xBC");  // none below
  EXPECT_EQ(s.module.patterns[1].name.str(), "LAST      ");
}

}  // namespace
}  // namespace rux
