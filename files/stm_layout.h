#pragma once
// The layout of STM (Scream Tracker 2) and MTM files, little-endian: an StmHeader, 31
// StmInstruments for slots 1..31, the order bytes, the patterns (64 rows × 4 tracks × 4-byte
// events in the shape of RUX's NoteEvent), then the sample data of slots 1..31, signed 8-bit;
// STM pads each sample to a multiple of 16 bytes, MTM stores exactly its length.
#include <array>
#include <cstdint>

#include "files/file_record.h"

namespace rux {

struct StmHeader {
  FileChars<20> songName;  // up to the first zero byte
  FileChars<8> trackerName;
  // 26; STM files without it are refused (MTM: not tested). An S3M has the mark too, and
  // "SCRM" at offset 44.
  uint8_t endOfText;
  uint8_t fileType;  // 1 or 5: no sample data; 2 or 6: sample data after the patterns; no other
  Reserved<2> version;
  uint8_t tempo;         // tempoWhole = 11520 / tempo
  uint8_t patterns;      // read as patterns 1 ..
  uint8_t globalVolume;  // 0..64 (MTM 0..128)
  Reserved<13> reserved;
};
static_assert(sizeof(StmHeader) == 48);
static_assert(offsetof(StmHeader, endOfText) == 28 && offsetof(StmHeader, fileType) == 29);
static_assert(offsetof(StmHeader, tempo) == 32 && offsetof(StmHeader, patterns) == 33);
static_assert(offsetof(StmHeader, globalVolume) == 34);

struct StmInstrument {
  FileChars<12> fileName;  // up to the first zero byte
  Reserved<2> idAndDisk;
  // STM: these two bytes are the sample's position in paragraphs, which RUX does not read.
  uint8_t midiChannel;  // MTM: 1..16, 0 none
  uint8_t midiProgram;  // MTM: 130 and above mark the sample for the Akai
  WordLE length;
  WordLE loopStart;
  WordLE loopEnd;
  uint8_t volume;  // 0..64 (MTM 0..128)
  Reserved<1> reserved;
  WordLE c2Speed;    // the rate of the sample data, in Hz
  uint8_t midiNote;  // MTM: fixed MIDI note number, 0 none (STM: reserved)
  Reserved<5> reserved2;
};
static_assert(sizeof(StmInstrument) == 32);
static_assert(offsetof(StmInstrument, midiChannel) == 14 && offsetof(StmInstrument, midiProgram) == 15);
static_assert(offsetof(StmInstrument, length) == 16 && offsetof(StmInstrument, loopStart) == 18);
static_assert(offsetof(StmInstrument, loopEnd) == 20 && offsetof(StmInstrument, volume) == 22);
static_assert(offsetof(StmInstrument, c2Speed) == 24 && offsetof(StmInstrument, midiNote) == 26);

// An MTM's volumes are 0..128: what tells it from other files, as it has no mark of its own.
inline bool plausibleMtmHeader(const StmHeader& header) { return header.globalVolume <= 128; }
inline bool plausibleMtmInstrument(const StmInstrument& instrument) { return instrument.volume <= 128; }

inline constexpr std::size_t STM_INSTRUMENTS = 31;
// STM pattern k is RUX's pattern k + 1; 99 ends the song.
using StmOrders = std::array<uint8_t, 128>;

inline constexpr std::size_t STM_ORDERS_AT = sizeof(StmHeader) + STM_INSTRUMENTS * sizeof(StmInstrument);
inline constexpr std::size_t STM_PATTERNS_AT = STM_ORDERS_AT + sizeof(StmOrders);
static_assert(STM_ORDERS_AT == 1040 && STM_PATTERNS_AT == 1168);

}  // namespace rux
