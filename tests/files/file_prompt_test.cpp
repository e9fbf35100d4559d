/*
 * Checks how a typed answer becomes a full file name, and how a folder's names are sorted, laid
 * out six to a line, selected and shortened for display. Everything works on strings in memory, so
 * no folder has to exist. A selection is an index into the sorted names, so its line is the index
 * divided by six, and the expected numbers below follow from that.
 */
#include "files/file_prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rux {
namespace {

// The folder is put in front unless the answer starts with a slash, a backslash, a dot or a drive
// letter with its colon. The extension is added unless a dot stands two to four places from the
// end: SONG.X and SONG.AB stay as they are, while the final dot of "SONG." does not count and
// gives "SONG..RXM".
TEST(FileName, DirectoryAndExtensionRules) {
  struct Case {
    const char* answer;
    const char* path;
  } cases[] = {
      {"SONG", "C:\\SONGS\\SONG.RXM"},
      {"SONG.X", "C:\\SONGS\\SONG.X"},
      {"\\TMP\\SONG", "\\TMP\\SONG.RXM"},
      {"A:SONG", "A:SONG.RXM"},
      {".\\SONG", ".\\SONG.RXM"},
      {"SONG.", "C:\\SONGS\\SONG..RXM"},
      {"SONG.RXM", "C:\\SONGS\\SONG.RXM"},
      {"SONG.AB", "C:\\SONGS\\SONG.AB"},
      {"SUB\\SONG", "C:\\SONGS\\SUB\\SONG.RXM"},
      {"/TMP/SONG", "/TMP/SONG.RXM"},
  };
  for (const Case& c : cases) EXPECT_EQ(completeFileName(c.answer, "C:\\SONGS\\", ".RXM"), c.path) << c.answer;
}

TEST(FileName, ShortPathsLookAtTheirFirstFourCharacters) {
  EXPECT_EQ(completeFileName("A.B", "", ".RXP"), "A.B");
  EXPECT_EQ(completeFileName("AB", "", ".RXP"), "AB.RXP");
  // Here the final dot does count, unlike that of "SONG." behind a folder, because a path this
  // short is searched from its start.
  EXPECT_EQ(completeFileName("X.", "", ".RXP"), "X.");
  EXPECT_EQ(completeFileName("ABCDE", "", ".RXP"), "ABCDE.RXP");
  // An empty answer stays empty, so it cannot turn into the folder with a bare extension behind
  // it.
  EXPECT_EQ(completeFileName("", "C:\\", ".RXP"), "");
}

// Names come in falling order, so a list that forgot to sort would fail. Counting from 1000 keeps
// the numbers at four digits, which makes byte order the same as number order: after sorting,
// index i holds F(1000 + i).
std::vector<std::string> numbered(int count) {
  std::vector<std::string> names;
  for (int i = count - 1; i >= 0; --i) names.push_back('F' + std::to_string(1000 + i) + ".RXM");
  return names;
}

// Capitals come before the underscore and small letters after it. Bytes compare as unsigned: as a
// signed char \x82 would be negative and come first instead of last.
TEST(DirectoryList, SortsByteWise) {
  DirectoryList list({"b.rxm", "A.RXM", "_X.RXM", "\x82T.RXM", "B.RXM", "a.rxm"}, false);
  EXPECT_EQ(list.names(), (std::vector<std::string>{"A.RXM", "B.RXM", "_X.RXM", "a.rxm", "b.rxm", "\x82T.RXM"}));
}

// Every name found is listed, however many: the window shows 46 lines (39 in the 43-line
// layout) and follows the selection to the last name and back.
TEST(DirectoryList, ListsEveryNameAndShowsTheSelectionsLines) {
  const std::vector<std::string> found = numbered(2001);  // found from F3000 down to F1000
  for (const bool ega : {false, true}) {
    SCOPED_TRACE(ega);
    DirectoryList list(found, ega);
    const int shown = ega ? 39 : 46;
    ASSERT_EQ(list.count(), 2001);
    EXPECT_EQ(list.names().front(), "F1000.RXM");
    EXPECT_EQ(list.names().back(), "F3000.RXM");
    EXPECT_TRUE(std::is_sorted(list.names().begin(), list.names().end()));
    // 2001 names at six a line fill 333 lines and leave three names for one more.
    EXPECT_EQ(list.lines(), 334);
    EXPECT_EQ(list.shownLines(), shown);
    EXPECT_EQ(list.topLine(), 0);
    list.end();
    EXPECT_EQ(list.selected(), "F3000.RXM");
    EXPECT_EQ(list.topLine(), 334 - shown);
    list.up();
    // The line above the last is still in the window, so moving up does not scroll.
    EXPECT_EQ(list.topLine(), 334 - shown);
    list.home();
    EXPECT_EQ(list.topLine(), 0);
    for (int i = 0; i < shown; ++i) list.down();
    // One step down for each shown line ends on the first line below the window: index 276 for 46
    // lines, 234 for 39.
    EXPECT_EQ(list.selection(), shown * 6);
    EXPECT_EQ(list.topLine(), 1);  // one line scrolled
    list.left();
    list.right();
    list.selectFirstStartingWith('f');
    // Every name starts with F, so the jump goes to index 0 and the window has to follow it to the
    // top.
    EXPECT_EQ(list.topLine(), 0);
  }
  // A short list shows just the lines it has: 13 names need three.
  EXPECT_EQ(DirectoryList(numbered(13), false).shownLines(), 3);
}

TEST(DirectoryList, LetterJumpsToTheFirstNameWithIt) {
  DirectoryList list({"ZED.RXM", "SONG2.RXM", "beat.rxm", "SONG1.RXM", "*X.RXM"}, false);
  // Sorted: *X, SONG1, SONG2, ZED, beat.
  list.selectFirstStartingWith('s');
  EXPECT_EQ(list.selected(), "SONG1.RXM");
  list.selectFirstStartingWith('B');
  EXPECT_EQ(list.selected(), "beat.rxm");
  // No name starts with Q, so the selection stays where it was.
  list.selectFirstStartingWith('Q');
  EXPECT_EQ(list.selected(), "beat.rxm");
  // Not every character that can start a name is a jump key: *X.RXM is in the list, yet '*' does
  // not jump.
  EXPECT_FALSE(isListJumpKey('*'));
  EXPECT_TRUE(isListJumpKey('s'));
  EXPECT_TRUE(isListJumpKey(' '));
  EXPECT_TRUE(isListJumpKey('-'));
  EXPECT_FALSE(isListJumpKey(','));
  EXPECT_FALSE(isListJumpKey(0x7F));
}

TEST(DirectoryList, MovesWrapSidewaysAndStopAtTheEdgesVertically) {
  DirectoryList list(numbered(14), false);  // three lines: 6, 6, 2
  list.left();
  EXPECT_EQ(list.selection(), 13);
  list.right();
  EXPECT_EQ(list.selection(), 0);
  list.up();
  EXPECT_EQ(list.selection(), 0);
  list.down();
  EXPECT_EQ(list.selection(), 6);
  list.down();
  EXPECT_EQ(list.selection(), 12);
  list.down();
  EXPECT_EQ(list.selection(), 12);
  // From 12 to the right is 13, the last name, and one line up from there is 13 − 6 = 7.
  list.right();
  list.up();
  EXPECT_EQ(list.selection(), 7);
  list.end();
  EXPECT_EQ(list.selection(), 13);
  list.home();
  EXPECT_EQ(list.selection(), 0);
  list.selectFirstStartingWith('f');
  list.end();
  list.down();  // 13 is not below count − 6
  EXPECT_EQ(list.selection(), 13);
}

// With a single line, up and down have nowhere to go, and the column must not change either.
TEST(DirectoryList, OneLineDoesNotMoveVertically) {
  DirectoryList list(numbered(6), false);
  list.end();
  list.up();
  EXPECT_EQ(list.selection(), 5);
  list.home();
  list.down();
  EXPECT_EQ(list.selection(), 0);
  EXPECT_EQ(list.lines(), 1);
  EXPECT_TRUE(DirectoryList({}, false).empty());
}

// Long names keep their start and end; names that would look alike show where they differ.
TEST(ListedNames, LongNamesStayDistinguishable) {
  // Each shortened name fills twelve cells, the '~' included. The usual split is five characters,
  // '~' and the last six. "take-one.mod" and "take-done.mod" share their last seven, so eight are
  // kept and the start shrinks to three.
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> shown;
  } cases[] = {
      {{"SONG.RXM", "exactly12.xm", "blue-damage.mod", "long-name-number-one.mod", "long-name-number-two.mod"},
       {"SONG.RXM", "exactly12.xm", "blue-damage~", "long-~ne.mod", "long-~wo.mod"}},
      // Told apart by their starts.
      {{"x-part-1-of-the-song.mod", "x-part-2-of-the-song.mod"}, {"x-part-1-of~", "x-part-2-of~"}},
      // Alike at the start beyond the cells: as much of the end as tells them apart.
      {{"drum-loop-take-one.mod", "drum-loop-take-done.mod"}, {"dru~-one.mod", "dru~done.mod"}},
      // Alike at both ends: the place where they differ follows the '~'.
      {{"my-great-song-version-1-final-mix.mod", "my-great-song-version-2-final-mix.mod"},
       {"my-~n-1-fina", "my-~n-2-fina"}},
  };
  for (const Case& c : cases) EXPECT_EQ(listedNames(c.names), c.shown) << c.names[0];
}

// The numbers that tell these names apart stand before a common ending, in two families with
// different starts, so keeping a fixed start and end would make many of them equal. Sorting brings
// equal names together, where adjacent_find sees them.
TEST(ListedNames, ManyLongNamesAllDiffer) {
  std::vector<std::string> names;
  for (int i = 1; i <= 40; ++i) names.push_back("a-rather-long-song-name-take-" + std::to_string(i) + "-mix.mod");
  for (int i = 1; i <= 40; ++i) names.push_back("rather-long-" + std::to_string(i) + "-song-name.mod");
  std::vector<std::string> shown = listedNames(names);
  for (const std::string& s : shown) EXPECT_LE(s.size(), DirectoryList::NAME_CELLS) << s;
  std::vector<std::string> sorted = shown;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "two names look alike";
}

}  // namespace
}  // namespace rux
