#pragma once
// Fixed-width number texts of the status area, the dialogs and the messages.
#include <cstdint>
#include <string>

namespace rux {

// Exactly digits (1..5) decimal characters with leading zeros. A value of 10^digits or more
// makes the first character run past '9', as the subtraction method gives.
std::string decimalText(uint16_t value, int digits);
// As decimalText for 32-bit values and up to 8 digits.
std::string decimalTextLong(uint32_t value, int digits);
// Four upper-case hexadecimal digits.
std::string hexText(uint16_t value);
// The last two digits of hexText: sample numbers in messages.
std::string hexByteText(uint8_t value);

}  // namespace rux
