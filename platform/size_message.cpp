#include "platform/size_message.h"

#include <algorithm>

namespace rux {

namespace {

// Keeps "80 × 50" on one line where the line has room for it.
constexpr std::string_view GLUE = "\xC2\xA0";  // no-break space
constexpr char SPACE = ' ';

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first count characters of a UTF-8 text, and the rest.
std::size_t byteLengthOf(const std::string& text, int count) {
  std::size_t at = 0;
  for (int n = 0; n < count && at < text.size(); ++n) {
    ++at;
    while (at < text.size() && continuationByte(text[at])) ++at;
  }
  return at;
}

std::string withSpaces(std::string text) {
  for (std::size_t at; (at = text.find(GLUE)) != std::string::npos;) text.replace(at, GLUE.size(), 1, SPACE);
  return text;
}

std::vector<std::string> splitAt(const std::string& text, std::string_view separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

// The words of a paragraph for a width: a glued group that does not fit comes apart at its
// glue, and a word wider than the line is cut into pieces that fit.
std::vector<std::string> wordsFor(const std::string& paragraph, int width) {
  std::vector<std::string> words;
  for (const std::string& group : splitAt(paragraph, std::string(1, SPACE))) {
    std::vector<std::string> pieces{withSpaces(group)};
    if (displayWidth(pieces[0]) > width) pieces = splitAt(group, GLUE);
    for (std::string piece : pieces) {
      while (displayWidth(piece) > width) {
        std::size_t cut = byteLengthOf(piece, width);
        words.push_back(piece.substr(0, cut));
        piece.erase(0, cut);
      }
      if (!piece.empty()) words.push_back(piece);
    }
  }
  return words;
}

void wrapInto(std::vector<std::string>& lines, const std::string& paragraph, int width) {
  std::string line;
  for (const std::string& word : wordsFor(paragraph, width)) {
    if (!line.empty() && displayWidth(line) + 1 + displayWidth(word) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += line.empty() ? word : SPACE + word;
  }
  if (!line.empty()) lines.push_back(line);
}

std::vector<std::string> wrapped(const std::vector<std::string>& paragraphs, int width) {
  std::vector<std::string> lines;
  for (const std::string& p : paragraphs) wrapInto(lines, p, width);
  return lines;
}

}  // namespace

int displayWidth(const std::string& line) {
  return int(std::count_if(line.begin(), line.end(), [](char c) { return !continuationByte(c); }));
}

std::vector<std::string> sizeMessageLines(int rowsNeeded, int columns, int lines) {
  const int width = std::max(columns, 1);
  const int height = std::max(lines, 1);
  const std::string glue(GLUE);
  const std::string need = "80" + glue + "×" + glue + std::to_string(rowsNeeded);
  const std::string have = std::to_string(columns) + glue + "×" + glue + std::to_string(lines);
  // From the whole message to the bare size, the first form that fits is shown.
  const std::vector<std::vector<std::string>> forms = {
      {"RUX needs a terminal of " + need + " characters;", "this one is " + have + ".",
       "Make the window larger and RUX carries on."},
      {"RUX needs a terminal of " + need + " characters;", "this one is " + have + "."},
      {"RUX needs " + need + ";", "this one is " + have + "."},
      {"RUX needs " + need + "."},
      {need},
      {"80×" + std::to_string(rowsNeeded)},
  };
  for (const auto& form : forms) {
    std::vector<std::string> shown = wrapped(form, width);
    if (int(shown.size()) <= height) return shown;
  }
  std::vector<std::string> shown = wrapped(forms.back(), width);
  shown.resize(std::size_t(height));
  return shown;
}

}  // namespace rux
