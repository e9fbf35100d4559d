/*
 * Builds each text digit by digit at a fixed width, so columns on screen never shift.
 */
#include "engine/number_text.h"

namespace rux {

std::string decimalTextLong(uint32_t value, int digits) {
  static constexpr uint32_t POWERS[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  std::string text;
  for (int k = digits; k >= 1; --k) {
    char c = '0';
    // Counts by repeated subtraction, so an oversized value overflows into the first character:
    // 12345 in 4 digits gives "<345", twelve steps past '0'.
    while (value >= POWERS[k - 1]) {
      value -= POWERS[k - 1];
      ++c;
    }
    text += c;
  }
  return text;
}

std::string decimalText(uint16_t value, int digits) { return decimalTextLong(value, digits); }

std::string hexText(uint16_t value) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int i = 0; i < 4; ++i) text[i] = DIGITS[(value >> (12 - 4 * i)) & 15];
  return text;
}

std::string hexByteText(uint8_t value) { return hexText(value).substr(2); }

}  // namespace rux
