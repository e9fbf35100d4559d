/*
 * Keeps settings in place in the raw record. The readers here cut or replace stored values that
 * are out of range without altering the bytes; the setters cut or clamp before they store.
 */
#include "model/config_block.h"

#include <algorithm>

namespace rux {

// Input shorter than the block leaves the rest 0, and bytes past 488 are ignored.
ConfigBlock::ConfigBlock(std::span<const uint8_t> raw) {
  std::copy_n(raw.begin(), std::min(raw.size(), CONFIG_BYTES), bytes_.begin());
}

std::string ConfigBlock::text(std::size_t at, std::size_t capacity) const {
  // A directory whose length byte says 200 reads as 52 characters, so the text never runs into the
  // extension.
  std::size_t length = std::min<std::size_t>(bytes_[at], capacity);
  return std::string(reinterpret_cast<const char*>(bytes_.data() + at + 1), length);
}

// Writes the length byte and the characters; the bytes beyond the new length stay as they were.
void ConfigBlock::setText(std::size_t at, std::size_t capacity, std::string_view s) {
  std::size_t length = std::min(s.size(), capacity);
  bytes_[at] = uint8_t(length);
  std::copy_n(s.begin(), length, bytes_.begin() + at + 1);
}

int ConfigBlock::pianoOctave() const {
  const int stored = bytes_[PIANO_OCTAVE_AT];
  return stored >= LOWEST_OCTAVE && stored <= HIGHEST_OCTAVE ? stored : DEFAULT_OCTAVE;
}

void ConfigBlock::setPianoOctave(int octave) {
  bytes_[PIANO_OCTAVE_AT] = uint8_t(std::clamp(octave, LOWEST_OCTAVE, HIGHEST_OCTAVE));
}

// Held as step + 1, so that 0 (an older block) is step 1.
int ConfigBlock::editStep() const {
  const int stored = bytes_[EDIT_STEP_AT];
  return stored >= 1 && stored <= LARGEST_EDIT_STEP + 1 ? stored - 1 : DEFAULT_EDIT_STEP;
}

// Clamping before the + 1 keeps the byte in 1..17: step 40 is stored as 17.
void ConfigBlock::setEditStep(int step) { bytes_[EDIT_STEP_AT] = uint8_t(std::clamp(step, 0, LARGEST_EDIT_STEP) + 1); }

ConfigBlock ConfigBlock::shipped() {
  ConfigBlock block;
  block.setText(0, CONFIG_SIGNATURE.size(), CONFIG_SIGNATURE);
  block.setPHertz(10026);
  block.setIHertz(8448);
  block.setWord(12, 0xB800);
  block.setOutputDevice(0);
  block.setSbPort(0x220);
  for (int slot = 0; slot < DIR_SLOTS; ++slot) {
    block.setText(dirOffset(slot), DIRECTORY_CAPACITY, "");
    // 53 skips the directory's length byte and 52 characters: slot 1 starts at 75, its extension
    // at 128.
    block.setText(dirOffset(slot) + 53, EXTENSION_CAPACITY, SHIPPED_EXTENSIONS[std::size_t(slot)]);
  }
  static constexpr uint8_t colours[COLOUR_ROLES] = {0x1F, 0x4E, 0x17, 0x17, 0x1F, 0x1F, 0x17, 0x17,
                                                    0x17, 0x17, 0x1E, 0x1A, 0x1C, 0x17, 0x17, 0x17,
                                                    0x1F, 0x07, 0x1F, 0x3F, 0x3F, 0x1E, 0x07, 0x3F};
  for (int role = 0; role < COLOUR_ROLES; ++role) block.setColour(role, colours[role]);
  // Bytes 447..486 are still 0 here, which reads as letter keys, octave 4 and edit step 1.
  block.bytes_[CONFIG_BYTES - 1] = CONFIG_END_MARK;
  return block;
}

}  // namespace rux
