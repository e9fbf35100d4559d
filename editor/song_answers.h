#pragma once
// Reading the answers of the song-option and block prompts. Each gives the new value, or
// nothing when the answer is empty or out of range: the value then stays as it was, without a
// message.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/module.h"

namespace rux {

struct Tempo {
  uint16_t whole = 120;
  uint16_t thousandths = 0;
  bool operator==(const Tempo&) const = default;
};
struct Signature {
  uint16_t top = 16;
  uint16_t bottom = 16;
  bool operator==(const Signature&) const = default;
};

// The answer's decimal value when it is one or more digits and nothing else.
std::optional<uint32_t> decimalValue(std::string_view text);

// "125" is 125.000, "125.5" 125.500, "125.25" 125.250; the whole part must be 11..999.
// Three characters after the point that are not a number give 0 thousandths.
std::optional<Tempo> tempoAnswer(std::string_view answer);
std::string tempoDefault(const SongHeader& header);

// 0..250.
std::optional<uint8_t> volumeAnswer(std::string_view answer);

// "top/bottom", both 1..99.
std::optional<Signature> signatureAnswer(std::string_view answer);
std::string signatureDefault(const SongHeader& header);

// Any answer but the empty one, padded with spaces to 32 characters.
std::optional<SongName> songNameAnswer(std::string_view answer);

// A sample number as the pattern shows it: one or two hex digits, 00..1F.
std::optional<uint8_t> sampleAnswer(std::string_view answer);
// A percentage 0..999.
std::optional<int> percentAnswer(std::string_view answer);
// A pattern's number of rows: 1..MAX_PATTERN_ROWS.
std::optional<int> patternLengthAnswer(std::string_view answer);

}  // namespace rux
