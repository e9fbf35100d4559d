#pragma once
// A name field of exactly N code page 437 characters, padded with spaces: the song (32),
// sample (12) and pattern (10) names of a module all have this shape in memory and in files.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rux {

template <std::size_t N>
class FixedText {
 public:
  FixedText() { chars_.fill(' '); }
  explicit FixedText(std::string_view text) { assign(text); }

  // Takes the first N characters of text and pads the rest with spaces.
  void assign(std::string_view text) {
    chars_.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), N), chars_.begin());
  }
  void set(std::size_t index, char c) {
    if (index < N) chars_[index] = c;
  }
  char at(std::size_t index) const { return index < N ? chars_[index] : ' '; }
  std::string str() const { return std::string(chars_.begin(), chars_.end()); }
  // The text without leading and trailing spaces (sample names used as file names).
  std::string trimmed() const {
    std::string s = str();
    auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  }
  bool blank() const {
    return std::all_of(chars_.begin(), chars_.end(), [](char c) { return c == ' '; });
  }
  static constexpr std::size_t size() { return N; }
  const char* data() const { return chars_.data(); }
  char* data() { return chars_.data(); }
  bool operator==(const FixedText&) const = default;

 private:
  std::array<char, N> chars_;
};

}  // namespace rux
