/*
 * Turns text typed at a prompt into a checked value, and builds the texts the tempo and signature
 * prompts offer. Decimal numbers go through decimalValue; its caller checks the range on the
 * 32-bit result and only then narrows it. Sample numbers are hexadecimal and have a loop of their
 * own. No state is kept, and a refusal is an empty optional.
 */
#include "editor/song_answers.h"

#include <algorithm>

#include "engine/number_text.h"

namespace rux {

namespace {

constexpr uint8_t HIGHEST_VOLUME = 250;
constexpr std::size_t THOUSANDTHS_DIGITS = 3;
constexpr int HIGHEST_PERCENT = 999;
constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";

// The range comes before the cast: 65537 cast first would turn into 1 and pass.
std::optional<uint16_t> signatureNumber(std::string_view text) {
  auto value = decimalValue(text);
  if (!value || *value < 1 || *value > HIGHEST_SIGNATURE) return std::nullopt;
  return uint16_t(*value);
}

}  // namespace

std::optional<uint32_t> decimalValue(std::string_view text) {
  // Prompts allow at most 32 characters; more than nine digits cannot be in range anyway.
  if (text.empty() || text.size() > 9) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  uint32_t value = 0;
  // Nine digits reach 999999999 at most, so the sum can't wrap in 32 bits.
  for (char c : text) value = value * 10 + uint32_t(c - '0');
  return value;
}

std::optional<Tempo> tempoAnswer(std::string_view answer) {
  std::string text(answer);
  // From here on a point is always found, and the padding counts from it: "125" becomes "125." and
  // then "125.000".
  if (text.find('.') == std::string::npos) text += '.';
  std::size_t point = text.find('.');
  while (text.size() - point - 1 < THOUSANDTHS_DIGITS) text += '0';
  auto whole = decimalValue(std::string_view(text).substr(0, point));
  if (!whole || *whole < LOWEST_TEMPO || *whole > HIGHEST_TEMPO) return std::nullopt;
  // Digits past the third are cut off, not rounded: "99.9996" gives 999.
  auto thousandths = decimalValue(std::string_view(text).substr(point + 1, THOUSANDTHS_DIGITS));
  return Tempo{uint16_t(*whole), uint16_t(thousandths.value_or(0))};
}

std::string tempoDefault(const SongHeader& header) {
  // The zeros in front matter: 5 thousandths must show as .005, since tempoAnswer reads .5 as 500.
  return std::to_string(header.tempoWhole) + "." + decimalText(header.tempoThousandths, 3);
}

std::optional<uint8_t> volumeAnswer(std::string_view answer) {
  auto value = decimalValue(answer);
  if (!value || *value > HIGHEST_VOLUME) return std::nullopt;
  return uint8_t(*value);
}

std::optional<Signature> signatureAnswer(std::string_view answer) {
  std::size_t slash = answer.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  auto top = signatureNumber(answer.substr(0, slash));
  // A second slash stays in this part, so "4/4/4" is refused: "4/4" isn't all digits.
  auto bottom = signatureNumber(answer.substr(slash + 1));
  if (!top || !bottom) return std::nullopt;
  return Signature{*top, *bottom};
}

std::string signatureDefault(const SongHeader& header) {
  return std::to_string(header.signatureTop) + "/" + std::to_string(header.signatureBottom);
}

std::optional<SongName> songNameAnswer(std::string_view answer) {
  if (answer.empty()) return std::nullopt;
  return SongName(answer);
}

std::optional<uint8_t> sampleAnswer(std::string_view answer) {
  if (answer.empty() || answer.size() > 2) return std::nullopt;
  uint32_t value = 0;
  for (char c : answer) {
    const auto digit = HEX_DIGITS.find(c >= 'a' && c <= 'f' ? char(c - 32) : c);
    if (digit == std::string_view::npos) return std::nullopt;
    // "1f" gives 1, then 1 * 16 + 15 = 31.
    value = value * 16 + uint32_t(digit);
  }
  if (value >= SAMPLE_SLOTS) return std::nullopt;
  return uint8_t(value);
}

std::optional<int> percentAnswer(std::string_view answer) {
  auto value = decimalValue(answer);
  if (!value || *value > HIGHEST_PERCENT) return std::nullopt;
  return int(*value);
}

std::optional<int> patternLengthAnswer(std::string_view answer) {
  auto value = decimalValue(answer);
  if (!value || *value < 1 || *value > MAX_PATTERN_ROWS) return std::nullopt;
  return int(*value);
}

}  // namespace rux
