#pragma once
// The parts of RUX's file prompt that need no screen: how a typed answer becomes a path
// (the slot's directory in front, its extension behind), and the directory list offered
// when the answer is empty: the matching names, sorted, and the selection moving over them.
#include <algorithm>
#include <string>
#include <vector>

namespace rux {

// The path for a non-empty answer. The directory goes in front unless the answer starts with
// '.', '\' or '/' or names a drive ("A:..."); the extension goes behind when none of the four
// characters before the last one (the first four of a shorter path) is a dot.
std::string completeFileName(const std::string& answer, const std::string& directory, const std::string& extension);

class DirectoryList {
 public:
  static constexpr int SHOWN_LINES = 46;      // 276 names at a time
  static constexpr int SHOWN_LINES_EGA = 39;  // 234 in the 43-line layout
  static constexpr int NAMES_PER_LINE = 6;
  static constexpr std::size_t NAME_CELLS = 12;

  // Every name found, sorted byte-wise; the window shows SHOWN_LINES lines of them at a time
  // (SHOWN_LINES_EGA in the 43-line layout), the selection's line always among them.
  DirectoryList(const std::vector<std::string>& found, bool egaLayout);

  const std::vector<std::string>& names() const { return names_; }
  // The names as their NAME_CELLS cells show them (see listedNames).
  const std::vector<std::string>& shownNames() const { return shown_; }
  int count() const { return int(names_.size()); }
  bool empty() const { return names_.empty(); }
  int lines() const { return (count() + NAMES_PER_LINE - 1) / NAMES_PER_LINE; }
  // The lines the window shows, from topLine() on.
  int shownLines() const { return std::min(lines(), mostLines_); }
  int topLine() const { return topLine_; }
  int selection() const { return selection_; }
  const std::string& selected() const { return names_[std::size_t(selection_)]; }

  // The keys of the list: a letter jumps to the first name starting with it, the arrows move
  // by a name or a line, Home and End go to the ends.
  void selectFirstStartingWith(char key);
  void up();
  void down();
  void left();
  void right();
  void home();
  void end();

 private:
  // The window follows the selection.
  void select(int name);

  std::vector<std::string> names_;
  std::vector<std::string> shown_;
  int mostLines_;
  int selection_ = 0;
  int topLine_ = 0;
};

// How the names of a list show in their cells. A name longer than DOS's 8.3 shows its start
// and a '~' ("blue-damage~"); where two names would look alike, their ends follow the '~'
// ("long-~ne.mod", "long-~wo.mod"), as much of the end as tells them apart, and names that
// differ only in the middle show the piece from there.
std::vector<std::string> listedNames(const std::vector<std::string>& names);

// True for the characters the list reacts to (0x20..0x29, 0x2D..0x39, 0x40..0x7E).
bool isListJumpKey(int key);

}  // namespace rux
