#pragma once
// Inside RUX every text is code page 437 bytes, as the screen and the files hold them; these
// convert at the edges (terminal, command line, standard output, file names).
#include <cstdint>
#include <string>
#include <string_view>

namespace rux {

// The Unicode character shown for a code page 437 byte (0x00..0x1F and 0x7F as the PC's
// screen shows them: ☺ ☻ ♥ ... ⌂; 0x00 as a space).
char32_t cp437ToUnicode(uint8_t byte);
// The code page 437 byte for a Unicode character, or fallback when there is none.
uint8_t unicodeToCp437(char32_t c, uint8_t fallback = '?');

std::string cp437ToUtf8(std::string_view cp437);
// Decodes UTF-8; characters without a code page 437 form become '?', invalid bytes are kept
// as they are.
std::string utf8ToCp437(std::string_view utf8);
void appendUtf8(std::string& out, char32_t c);

// DOS's capitals, as RUX upper-cases its parameters and compares file names: a..z and the
// code page 437 letters å ä ö ü é ç ñ æ become capitals, every other character stays. UTF-8
// in and out.
std::string dosUpperCase(std::string_view utf8);

}  // namespace rux
