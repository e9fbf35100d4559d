#pragma once
// The parts of RUX's file prompt that need no screen: how a typed answer becomes a path
// (the slot's directory in front, its extension behind), and the directory list offered
// when the answer is empty: the matching names, sorted, and the selection moving over them.
#include <string>
#include <vector>

namespace rux {

// The path for a non-empty answer. The directory goes in front unless the answer starts with
// '.', '\' or '/' or names a drive ("A:..."); the extension goes behind when none of the four
// characters before the last one (the first four of a shorter path) is a dot.
std::string completeFileName(const std::string& answer, const std::string& directory, const std::string& extension);

class DirectoryList {
 public:
  static constexpr std::size_t MAX_NAMES = 276;      // 46 lines of 6
  static constexpr std::size_t MAX_NAMES_EGA = 234;  // 39 lines in the 43-line layout
  static constexpr int NAMES_PER_LINE = 6;
  static constexpr std::size_t NAME_CELLS = 12;

  // The first MAX_NAMES names in the order they were found, sorted byte-wise; in the 43-line
  // layout only the first MAX_NAMES_EGA of those.
  DirectoryList(const std::vector<std::string>& found, bool egaLayout);

  const std::vector<std::string>& names() const { return names_; }
  // The names as their NAME_CELLS cells show them (see listedNames).
  const std::vector<std::string>& shownNames() const { return shown_; }
  int count() const { return int(names_.size()); }
  bool empty() const { return names_.empty(); }
  int lines() const { return (count() + NAMES_PER_LINE - 1) / NAMES_PER_LINE; }
  int selection() const { return selection_; }
  const std::string& selected() const { return names_[std::size_t(selection_)]; }

  // The keys of the list: a letter jumps to the first name starting with it, the arrows move
  // by a name or a line, Home and End go to the ends.
  void selectFirstStartingWith(char key);
  void up();
  void down();
  void left();
  void right();
  void home() { selection_ = 0; }
  void end() { selection_ = count() - 1; }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> shown_;
  int selection_ = 0;
};

// How the names of a list show in their cells. A name longer than DOS's 8.3 shows its start
// and a '~' ("blue-damage~"); where two names would look alike, their ends follow the '~'
// ("long-~ne.mod", "long-~wo.mod"), as much of the end as tells them apart, and names that
// differ only in the middle show the piece from there.
std::vector<std::string> listedNames(const std::vector<std::string>& names);

// True for the characters the list reacts to (0x20..0x29, 0x2D..0x39, 0x40..0x7E).
bool isListJumpKey(int key);

}  // namespace rux
