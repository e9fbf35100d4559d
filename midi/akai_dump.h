#pragma once
// Sending the marked samples to an Akai X7000/S700 sampler: the sampler is put into a known
// state, then each marked sample goes as a 12-bit sample dump followed by a program message
// that sets its loop and its tuning. All of it is system exclusive:
//
//   request A        F0 47 00 05 41 00 00 F7
//   request B        F0 47 00 01 41 00 00 F7; the sampler answers with 33 bytes ending F7
//   settings         that answer with the bytes of settingsFrom changed, sent back
//   sample header    F0 7E 01 p 00 0C 31 63 07, E, S, E (7-bit groups), 00 (no F7)
//   data block       block number, 60 positions as two bytes each, XOR of those 120 bytes
//   end of sample    F7
//   program          319 bytes from a template with p, loop, tuning and a checksum
//   handshake        from the sampler: F0 and three bytes; the second of them 7F is yes
//
// p is the sampler's sample number: the MIDI program of the slot's channel.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "midi/midi_port.h"
#include "model/module.h"
#include "model/user_dialog.h"

namespace rux {

inline constexpr std::size_t AKAI_ANSWER_BYTES = 33;
inline constexpr std::size_t AKAI_HEADER_BYTES = 19;
inline constexpr std::size_t AKAI_BLOCK_BYTES = 122;
inline constexpr std::size_t AKAI_BLOCK_POSITIONS = 60;
inline constexpr std::size_t AKAI_PROGRAM_BYTES = 319;

inline constexpr std::array<uint8_t, 8> AKAI_REQUEST_A{0xF0, 0x47, 0x00, 0x05, 0x41, 0x00, 0x00, 0xF7};
inline constexpr std::array<uint8_t, 8> AKAI_REQUEST_B{0xF0, 0x47, 0x00, 0x01, 0x41, 0x00, 0x00, 0xF7};

// The loop as the sampler takes it: S = E = length without a loop; with one, S is the loop
// start and E the loop end, or the length when the loop end lies beyond it.
struct AkaiLoop {
  uint32_t start;  // S
  uint32_t end;    // E
};
struct AkaiTuning {
  uint8_t rootNote;
  uint8_t fineTune;
};

// A slot goes to the sampler when it is marked for it, has a MIDI channel and more than one byte.
bool sentToAkai(const SampleSlot& slot);
AkaiLoop akaiLoopOf(const SampleSlot& slot);
// Root note and fine tune for samples held at iHertz.
AkaiTuning akaiTuning(uint16_t iHertz);

std::array<uint8_t, AKAI_ANSWER_BYTES> akaiSettingsFrom(std::span<const uint8_t, AKAI_ANSWER_BYTES> answer);
std::array<uint8_t, AKAI_HEADER_BYTES> akaiSampleHeader(uint8_t sampleNumber, const AkaiLoop& loop);
// The block of positions first .. first + 59 of the slot's data.
std::array<uint8_t, AKAI_BLOCK_BYTES> akaiDataBlock(uint8_t blockNumber, const MemoryArena& arena,
                                                    const SampleSlot& slot, uint32_t first);
std::array<uint8_t, AKAI_PROGRAM_BYTES> akaiProgram(uint8_t sampleNumber, const AkaiLoop& loop,
                                                    const AkaiTuning& tuning);

struct AkaiDumpContext {
  MidiPort& midi;
  const Module& module;
  uint16_t iHertz;
  bool playOnly;  // /P: no notice and no message windows
  UserDialog& dialog;
};

// The whole exchange; true when the sampler answered request B and acknowledged every header
// and block.
bool akaiDump(const AkaiDumpContext& context);

}  // namespace rux
