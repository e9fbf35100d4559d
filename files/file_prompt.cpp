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

}  // namespace

std::string completeFileName(const std::string& answer, const std::string& directory, const std::string& extension) {
  if (answer.empty()) return {};
  std::string path = keepsTypedPlace(answer) ? answer : directory + answer;
  if (!hasExtensionDot(path)) path += extension;
  return path;
}

DirectoryList::DirectoryList(const std::vector<std::string>& found, bool egaLayout) {
  std::size_t taken = std::min(found.size(), MAX_NAMES);
  names_.assign(found.begin(), found.begin() + std::ptrdiff_t(taken));
  // std::string compares its characters as unsigned bytes.
  std::sort(names_.begin(), names_.end());
  if (egaLayout && names_.size() > MAX_NAMES_EGA) names_.resize(MAX_NAMES_EGA);
}

void DirectoryList::selectFirstStartingWith(char key) {
  char wanted = upperLetter(key);
  // Linux names keep their case; DOS gave them in capitals, so the letter matches either.
  auto it = std::find_if(names_.begin(), names_.end(),
                         [wanted](const std::string& name) { return !name.empty() && upperLetter(name[0]) == wanted; });
  if (it != names_.end()) selection_ = int(it - names_.begin());
}

void DirectoryList::up() {
  if (count() > NAMES_PER_LINE && selection_ >= NAMES_PER_LINE) selection_ -= NAMES_PER_LINE;
}

void DirectoryList::down() {
  if (count() > NAMES_PER_LINE && selection_ < count() - NAMES_PER_LINE) selection_ += NAMES_PER_LINE;
}

void DirectoryList::left() { selection_ = selection_ == 0 ? count() - 1 : selection_ - 1; }

void DirectoryList::right() { selection_ = selection_ == count() - 1 ? 0 : selection_ + 1; }

bool isListJumpKey(int key) {
  return (key >= 0x20 && key <= 0x29) || (key >= 0x2D && key <= 0x39) || (key >= 0x40 && key <= 0x7E);
}

}  // namespace rux
