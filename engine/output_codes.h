#pragma once
// OutputDevice codes 0..19 and the device kind and ports each one selects.
#include <cstdint>
#include <optional>

#include "platform/pc_devices.h"

namespace rux {

// OutputDevice codes with a meaning of their own elsewhere.
inline constexpr uint8_t OUTPUT_SPEAKER = 0;
inline constexpr uint8_t OUTPUT_SOUND_BLASTER = 5;
inline constexpr uint8_t OUTPUT_SOUND_BLASTER_386 = 12;
inline constexpr uint8_t OUTPUT_MPU = 13;
inline constexpr uint8_t OUTPUT_MPU_AKAI = 14;
inline constexpr uint8_t OUTPUT_SB_MIDI = 17;
inline constexpr uint8_t OUTPUT_SB_MIDI_AKAI = 18;
inline constexpr uint8_t OUTPUT_CODES = 20;

// The Sound Blaster base ports a card can be set to (and the SB IO-address dialog takes).
inline constexpr uint16_t SB_PORT_LOWEST = 0x210;
inline constexpr uint16_t SB_PORT_HIGHEST = 0x260;
inline constexpr uint16_t SB_PORT_STEP = 0x10;
inline constexpr bool isSbPort(uint16_t port) {
  return port >= SB_PORT_LOWEST && port <= SB_PORT_HIGHEST && port % SB_PORT_STEP == 0;
}

// The parallel ports' base addresses, as the PC's BIOS table lists them (LPT4 absent).
inline constexpr uint16_t LPT_PORTS[4] = {0x378, 0x278, 0x3BC, 0x000};

struct OutputSelection {
  DeviceKind kind;
  uint16_t port1;
  uint16_t port2;
};

// The kind and ports for a code, or nothing for codes 20..255.
std::optional<OutputSelection> outputSelectionFor(uint8_t code, uint16_t sbPort);

inline bool isMidiOutput(uint8_t code) {
  return code == OUTPUT_MPU || code == OUTPUT_MPU_AKAI || code == OUTPUT_SB_MIDI || code == OUTPUT_SB_MIDI_AKAI;
}
inline bool isMpuOutput(uint8_t code) { return code == OUTPUT_MPU || code == OUTPUT_MPU_AKAI; }
inline bool hasAkai(uint8_t code) { return code == OUTPUT_MPU_AKAI || code == OUTPUT_SB_MIDI_AKAI; }

}  // namespace rux
