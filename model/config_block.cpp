#include "model/config_block.h"

#include <algorithm>

namespace rux {

ConfigBlock::ConfigBlock(std::span<const uint8_t> raw) {
  std::copy_n(raw.begin(), std::min(raw.size(), CONFIG_BYTES), bytes_.begin());
}

std::string ConfigBlock::text(std::size_t at, std::size_t capacity) const {
  std::size_t length = std::min<std::size_t>(bytes_[at], capacity);
  return std::string(reinterpret_cast<const char*>(bytes_.data() + at + 1), length);
}

// Writes the length byte and the characters; the bytes beyond the new length stay as they were.
void ConfigBlock::setText(std::size_t at, std::size_t capacity, std::string_view s) {
  std::size_t length = std::min(s.size(), capacity);
  bytes_[at] = uint8_t(length);
  std::copy_n(s.begin(), length, bytes_.begin() + at + 1);
}

ConfigBlock ConfigBlock::shipped() {
  ConfigBlock block;
  block.setText(0, CONFIG_SIGNATURE.size(), CONFIG_SIGNATURE);
  block.setPHertz(10026);
  block.setIHertz(8448);
  block.setWord(12, 0xB800);
  block.setOutputDevice(0);
  block.setSbPort(0x220);
  static constexpr const char* extensions[DIR_SLOTS] = {".RXM", ".RXS", ".*", ".RXP", ".STM", ".MOD", ".MTM"};
  for (int slot = 0; slot < DIR_SLOTS; ++slot) {
    block.setText(dirOffset(slot), DIRECTORY_CAPACITY, "");
    block.setText(dirOffset(slot) + 53, EXTENSION_CAPACITY, extensions[slot]);
  }
  static constexpr uint8_t colours[COLOUR_ROLES] = {0x1F, 0x4E, 0x17, 0x17, 0x1F, 0x1F, 0x17, 0x17,
                                                    0x17, 0x17, 0x1E, 0x1A, 0x1C, 0x17, 0x17, 0x17,
                                                    0x1F, 0x07, 0x1F, 0x3F, 0x3F, 0x1E, 0x07, 0x3F};
  for (int role = 0; role < COLOUR_ROLES; ++role) block.setColour(role, colours[role]);
  block.bytes_[CONFIG_BYTES - 1] = CONFIG_END_MARK;
  return block;
}

}  // namespace rux
