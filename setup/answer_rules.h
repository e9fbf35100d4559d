#pragma once
// How RUX reads the answers typed into the SetUp dialogs: each rule turns the text the user
// confirmed into the new value of a configuration field, or keeps the old one. They touch
// nothing else, so the dialogs stay thin and every rule can be checked on its own.
#include <cstdint>
#include <string>
#include <string_view>

namespace rux {

// ---- Directories
// The display order of the directory slots: the MTM line comes before the MOD line.
inline constexpr int DIRECTORY_ORDER[7] = {0, 1, 2, 3, 4, 6, 5};
// The label of a slot's line, 13 characters.
std::string_view directoryLabel(int slot);
// The directory stored for a confirmed line: cut to 52 characters, and a backslash appended
// to a non-empty text that lacks one (lost again when the text already fills the field).
std::string directoryFromAnswer(std::string_view answer);

// ---- Output
// The text that selects an OutputDevice code (the Output prompt's default).
std::string_view outputCodeText(uint8_t code);
// The code an answer selects; current when the answer selects nothing.
uint8_t outputCodeFromAnswer(std::string_view answer, uint8_t current);

// ---- SB IO-address
// The port as the prompt shows it: four upper-case hexadecimal digits ("0220").
std::string sbPortText(uint16_t port);
// 0x210..0x260 for "0210".."0260" (a missing leading 0 is supplied); current otherwise.
uint16_t sbPortFromAnswer(std::string_view answer, uint16_t current);

// ---- PHertz and IHertz
// A typed rate as a whole number (digits only; 0 for an empty answer).
uint32_t rateFromAnswer(std::string_view answer);
// True for the rates the dialogs take: 1001..49999.
bool rateAccepted(uint32_t rate);
// The rate the PC timer really gives for pHertz: PIT clock div round(PIT clock / pHertz).
uint16_t timerRate(uint16_t pHertz);
// The PHertz an answer leaves: the typed rate when accepted, else current, made a timer rate.
uint16_t pHertzFromAnswer(std::string_view answer, uint16_t current);

}  // namespace rux
