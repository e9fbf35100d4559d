#include "setup/answer_rules.h"

#include "engine/engine.h"
#include "engine/number_text.h"
#include "engine/output_codes.h"
#include "engine/tables.h"
#include "model/config_block.h"

namespace rux {

namespace {

constexpr std::string_view DIRECTORY_LABELS[DIR_SLOTS] = {
    "Modules:     ", "Songs:       ", "Samples:     ", "Patterns:    ",
    "PC's STM:    ", "Amiga's MOD: ", "PC's MTM:    ",
};

// Indexed by OutputDevice code.
constexpr std::string_view OUTPUT_TEXTS[OUTPUT_CODES] = {
    "I", "1", "2", "3", "4", "S", "12", "13", "14", "23", "24", "34", "S3", "M", "MA", "B1", "B2", "MS", "MB", "A",
};

constexpr uint8_t UNCHANGED = 0xFF;

// The code of a JDAC pair or a MIDI variant: the second character's entry in choices, or
// UNCHANGED when it has none.
uint8_t pick(char second, std::string_view letters, std::initializer_list<uint8_t> codes) {
  auto at = letters.find(second);
  if (at == std::string_view::npos) return UNCHANGED;
  return *(codes.begin() + at);
}

uint8_t chosenCode(std::string_view answer) {
  const bool alone = answer.size() == 1;
  const char second = alone ? '\0' : answer[1];
  switch (answer[0]) {
    case 'I': return 0;
    case '4': return 4;
    case 'A': return 19;
    case '1': return alone ? 1 : pick(second, "234", {6, 7, 8});
    case '2': return alone ? 2 : pick(second, "34", {9, 10});
    case '3': return alone ? 3 : 11;
    case 'S': return answer.size() == 2 ? 12 : 5;
    case 'M': return alone ? 13 : pick(second, "ASB", {14, 17, 18});
    // A lone "B" has no second character to tell the two cards apart: like any other it
    // selects the second card.
    case 'B': return second == '1' ? 15 : 16;
    default: return UNCHANGED;
  }
}

}  // namespace

std::string_view directoryLabel(int slot) {
  return slot >= 0 && slot < DIR_SLOTS ? DIRECTORY_LABELS[slot] : std::string_view{};
}

std::string directoryFromAnswer(std::string_view answer) {
  std::string directory(answer.substr(0, ConfigBlock::DIRECTORY_CAPACITY));
  if (!directory.empty() && directory.back() != '\\' && directory.size() < ConfigBlock::DIRECTORY_CAPACITY)
    directory += '\\';
  return directory;
}

std::string_view outputCodeText(uint8_t code) { return code < OUTPUT_CODES ? OUTPUT_TEXTS[code] : std::string_view{}; }

uint8_t outputCodeFromAnswer(std::string_view answer, uint8_t current) {
  if (answer.empty()) return current;
  uint8_t code = chosenCode(answer);
  return code == UNCHANGED ? current : code;
}

std::string sbPortText(uint16_t port) { return hexText(port); }

uint16_t sbPortFromAnswer(std::string_view answer, uint16_t current) {
  std::string text(answer);
  if (text.empty() || text[0] != '0') text.insert(text.begin(), '0');
  for (uint16_t port = SB_PORT_LOWEST; port <= SB_PORT_HIGHEST; port += SB_PORT_STEP)
    if (text == hexText(port)) return port;
  return current;
}

uint32_t rateFromAnswer(std::string_view answer) {
  uint32_t rate = 0;
  for (char c : answer) {
    if (c < '0' || c > '9') return 0;
    rate = rate * 10 + uint32_t(c - '0');
    if (rate > 999999) return 0;  // far beyond any accepted rate; keeps the sum in range
  }
  return rate;
}

bool rateAccepted(uint32_t rate) { return rateInRange(rate); }

uint16_t timerRate(uint16_t pHertz) {
  if (pHertz == 0) return 0;
  int64_t divisor = nearest(double(PIT_CLOCK) / pHertz);
  // A divisor beyond the timer's 16 bits (rates below 19 Hz) would not fit its counter.
  if (divisor > 0xFFFF) divisor = 0xFFFF;
  return uint16_t(PIT_CLOCK / uint32_t(divisor));
}

uint16_t pHertzFromAnswer(std::string_view answer, uint16_t current) {
  uint32_t typed = rateFromAnswer(answer);
  return timerRate(rateAccepted(typed) ? uint16_t(typed) : current);
}

}  // namespace rux
