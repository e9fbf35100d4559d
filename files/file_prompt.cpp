#include "files/file_prompt.h"

#include <algorithm>
#include <cctype>

namespace rux {

namespace {

// A Linux path typed with '/' starts at the root just as one typed with '\\'.
bool keepsTypedPlace(const std::string& answer) {
  return answer[0] == '.' || answer[0] == '\\' || answer[0] == '/' || (answer.size() >= 2 && answer[1] == ':');
}

// The four characters looked at for an extension: the first four of a short path, else the
// four that end one before the last.
bool hasExtensionDot(const std::string& path) {
  std::size_t first = path.size() < 5 ? 0 : path.size() - 5;
  std::size_t count = std::min<std::size_t>(4, path.size() - first);
  return path.substr(first, count).find('.') != std::string::npos;
}

char upperLetter(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// A long name in its cells: the first head characters, '~', then the KEPT − head characters
// from position from. Alone, a long name shows its first KEPT characters and the '~'.
constexpr std::size_t KEPT = DirectoryList::NAME_CELLS - 1;
// Where the end is shown: this much of the start at most.
constexpr std::size_t DEFAULT_HEAD = 5;
// Names that differ only in the middle: this much of the start, then the difference.
constexpr std::size_t MIDDLE_HEAD = 3;
constexpr std::size_t BEFORE_DIFFERENCE = 2;

std::string cutName(const std::string& name, std::size_t head, std::size_t from) {
  return name.substr(0, head) + '~' + name.substr(from, KEPT - head);
}
std::string startAndEnd(const std::string& name, std::size_t head) {
  return cutName(name, head, name.size() - (KEPT - head));
}

std::size_t commonStart(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}
std::size_t commonEnd(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

// The cut of a long name that shows where it differs from the names it looked like.
std::string distinctCut(const std::string& name, const std::vector<const std::string*>& alike) {
  std::size_t start = 0, end = 0;
  for (const std::string* other : alike) {
    start = std::max(start, commonStart(name, *other));
    end = std::max(end, commonEnd(name, *other));
  }
  if (end + 1 < KEPT) return startAndEnd(name, std::min(DEFAULT_HEAD, KEPT - (end + 1)));
  if (start + 1 < KEPT) return startAndEnd(name, start + 1);
  std::size_t from = std::clamp(start - BEFORE_DIFFERENCE, MIDDLE_HEAD, name.size() - (KEPT - MIDDLE_HEAD));
  return cutName(name, MIDDLE_HEAD, from);
}

// One round of moving the cuts of the long names whose cells look like another name's.
bool separateAlikeNames(const std::vector<std::string>& names, std::vector<std::string>& shown) {
  std::vector<std::string> next = shown;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].size() <= DirectoryList::NAME_CELLS) continue;
    std::vector<const std::string*> alike;
    for (std::size_t j = 0; j < names.size(); ++j)
      if (j != i && shown[j] == shown[i]) alike.push_back(&names[j]);
    if (!alike.empty()) next[i] = distinctCut(names[i], alike);
  }
  bool moved = next != shown;
  shown = std::move(next);
  return moved;
}

// Rounds of separating: each settles the names it reaches, a later one those it made alike.
constexpr int SEPARATING_ROUNDS = 3;

}  // namespace

std::string completeFileName(const std::string& answer, const std::string& directory, const std::string& extension) {
  if (answer.empty()) return {};
  std::string path = keepsTypedPlace(answer) ? answer : directory + answer;
  if (!hasExtensionDot(path)) path += extension;
  return path;
}

DirectoryList::DirectoryList(const std::vector<std::string>& found, bool egaLayout)
    : names_(found), mostLines_(egaLayout ? SHOWN_LINES_EGA : SHOWN_LINES) {
  // std::string compares its characters as unsigned bytes.
  std::sort(names_.begin(), names_.end());
  shown_ = listedNames(names_);
}

void DirectoryList::select(int name) {
  selection_ = name;
  const int line = name / NAMES_PER_LINE;
  if (line < topLine_) topLine_ = line;
  if (line >= topLine_ + mostLines_) topLine_ = line - mostLines_ + 1;
}

std::vector<std::string> listedNames(const std::vector<std::string>& names) {
  std::vector<std::string> shown;
  for (const std::string& name : names)
    shown.push_back(name.size() <= DirectoryList::NAME_CELLS ? name : name.substr(0, KEPT) + '~');
  for (int round = 0; round < SEPARATING_ROUNDS && separateAlikeNames(names, shown); ++round) {
  }
  return shown;
}

void DirectoryList::selectFirstStartingWith(char key) {
  char wanted = upperLetter(key);
  // Linux names keep their case; DOS gave them in capitals, so the letter matches either.
  auto it = std::find_if(names_.begin(), names_.end(),
                         [wanted](const std::string& name) { return !name.empty() && upperLetter(name[0]) == wanted; });
  if (it != names_.end()) select(int(it - names_.begin()));
}

void DirectoryList::up() {
  if (count() > NAMES_PER_LINE && selection_ >= NAMES_PER_LINE) select(selection_ - NAMES_PER_LINE);
}

void DirectoryList::down() {
  if (count() > NAMES_PER_LINE && selection_ < count() - NAMES_PER_LINE) select(selection_ + NAMES_PER_LINE);
}

void DirectoryList::left() { select(selection_ == 0 ? count() - 1 : selection_ - 1); }

void DirectoryList::right() { select(selection_ == count() - 1 ? 0 : selection_ + 1); }

void DirectoryList::home() { select(0); }

void DirectoryList::end() { select(count() - 1); }

bool isListJumpKey(int key) {
  return (key >= 0x20 && key <= 0x29) || (key >= 0x2D && key <= 0x39) || (key >= 0x40 && key <= 0x7E);
}

}  // namespace rux
