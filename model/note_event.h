#pragma once
// One track's cell of a row: four bytes, as patterns hold them in the arena and in files.
//   byte 0: note (NOTE_END, NOTE_OFF, NOTE_NONE, or octave × 16 + semitone)
//   byte 1: bits 0..4 sample slot, bits 5..7 volume bits 0..2
//   byte 2: bits 0..3 effect command, bits 4..7 volume bits 3..6
//   byte 3: effect parameter
#include <array>
#include <cstdint>

namespace rux {

inline constexpr uint8_t NOTE_END = 0x00;
inline constexpr uint8_t NOTE_OFF = 0xFE;
inline constexpr uint8_t NOTE_NONE = 0xFF;
inline constexpr uint8_t NORMAL_VOLUME = 64;
inline constexpr uint32_t EVENT_BYTES = 4;
inline constexpr uint32_t TRACKS = 4;

struct NoteEvent {
  std::array<uint8_t, 4> bytes{NOTE_NONE, 0x00, 0x80, 0x00};

  static NoteEvent fromBytes(const uint8_t* b) { return NoteEvent{{b[0], b[1], b[2], b[3]}}; }
  void toBytes(uint8_t* b) const {
    for (int i = 0; i < 4; ++i) b[i] = bytes[i];
  }

  uint8_t note() const { return bytes[0]; }
  uint8_t sample() const { return bytes[1] & 0x1F; }
  uint8_t volume() const { return uint8_t((bytes[2] >> 4) * 8 + (bytes[1] >> 5)); }
  uint8_t effect() const { return bytes[2] & 0x0F; }
  uint8_t parameter() const { return bytes[3]; }

  void setNote(uint8_t n) { bytes[0] = n; }
  void setSample(uint8_t s) { bytes[1] = uint8_t((bytes[1] & 0xE0) | (s & 0x1F)); }
  void setVolume(uint8_t v) {
    bytes[1] = uint8_t((bytes[1] & 0x1F) | ((v & 7) << 5));
    bytes[2] = uint8_t((bytes[2] & 0x0F) | (((v >> 3) & 0x0F) << 4));
  }
  void setEffect(uint8_t e) { bytes[2] = uint8_t((bytes[2] & 0xF0) | (e & 0x0F)); }
  void setParameter(uint8_t p) { bytes[3] = p; }

  bool operator==(const NoteEvent&) const = default;
};

// The cell every endRow holds on all four tracks: NOTE_END, sample 0, no effect, volume 64.
inline constexpr NoteEvent END_EVENT{{NOTE_END, 0x00, 0x80, 0x00}};
// An empty cell: no note, sample 0, no effect, volume 64.
inline constexpr NoteEvent EMPTY_EVENT{{NOTE_NONE, 0x00, 0x80, 0x00}};

}  // namespace rux
