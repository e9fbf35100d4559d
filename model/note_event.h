#pragma once
// One track's cell of a row: four bytes, as patterns hold them in the arena and in files.
//   byte 0: note (NOTE_END, NOTE_OFF, NOTE_NONE, or octave × 16 + semitone)
//   byte 1: bits 0..4 sample slot, bits 5..7 volume bits 0..2
//   byte 2: bits 0..3 effect command, bits 4..7 volume bits 3..6
//   byte 3: effect parameter
// This header is the only place that knows where the fields lie: everything else reads them
// with the accessors below (the player straight from the arena) and writes them with
// encodeEvent.
#include <array>
#include <cstdint>
#include <string_view>

namespace rux {

// The effect field's commands, by the letters the pattern editor shows and takes for them
// (EFFECT_LETTERS, "." for none).
enum EffectLetter : uint8_t {
  EFFECT_NONE = 0,
  EFFECT_A,
  EFFECT_B,
  EFFECT_C,
  EFFECT_D,
  EFFECT_E,
  EFFECT_F,
  EFFECT_G,
  EFFECT_H,
  EFFECT_I,
  EFFECT_J,
  EFFECT_K,
  EFFECT_L,
  EFFECT_M,
  EFFECT_N,
  EFFECT_O,
};
inline constexpr std::string_view EFFECT_LETTERS = ".ABCDEFGHIJKLMNO";
static_assert(EFFECT_LETTERS.size() == EFFECT_O + 1);

inline constexpr uint8_t NOTE_END = 0x00;
inline constexpr uint8_t NOTE_OFF = 0xFE;
inline constexpr uint8_t NOTE_NONE = 0xFF;
inline constexpr uint8_t NORMAL_VOLUME = 64;
inline constexpr uint32_t EVENT_BYTES = 4;
inline constexpr uint32_t TRACKS = 4;

// A note byte (and a sample's fixed MIDI note): octave in the high nibble, semitone 0..11
// (0 = C) in the low one.
constexpr uint8_t noteOctave(uint8_t note) { return uint8_t(note >> 4); }
constexpr uint8_t noteSemitone(uint8_t note) { return uint8_t(note & 0x0F); }
constexpr uint8_t noteOf(uint8_t octave, uint8_t semitone) { return uint8_t(octave * 16 + semitone); }

// An event's fields: sample 0..31, volume 0..127, effect 0..15.
struct EventFields {
  uint8_t note = NOTE_NONE;
  uint8_t sample = 0;
  uint8_t volume = NORMAL_VOLUME;
  uint8_t effect = 0;
  uint8_t parameter = 0;
};

// The fields read from an event's four bytes where they lie.
constexpr uint8_t eventNote(const uint8_t* e) { return e[0]; }
constexpr uint8_t eventSample(const uint8_t* e) { return uint8_t(e[1] & 0x1F); }
constexpr uint8_t eventVolume(const uint8_t* e) { return uint8_t((e[2] >> 4) * 8 + (e[1] >> 5)); }
constexpr uint8_t eventEffect(const uint8_t* e) { return uint8_t(e[2] & 0x0F); }
constexpr uint8_t eventParameter(const uint8_t* e) { return e[3]; }
constexpr EventFields eventFields(const uint8_t* e) {
  return {eventNote(e), eventSample(e), eventVolume(e), eventEffect(e), eventParameter(e)};
}

// The one encoder: an event's four bytes from its fields, each cut to the bits it has.
constexpr void encodeEvent(const EventFields& f, uint8_t* e) {
  e[0] = f.note;
  e[1] = uint8_t(((f.volume & 7) << 5) | (f.sample & 0x1F));
  e[2] = uint8_t((((f.volume >> 3) & 0x0F) << 4) | (f.effect & 0x0F));
  e[3] = f.parameter;
}

struct NoteEvent {
  std::array<uint8_t, 4> bytes{NOTE_NONE, 0x00, 0x80, 0x00};

  static constexpr NoteEvent of(const EventFields& f) {
    NoteEvent e;
    encodeEvent(f, e.bytes.data());
    return e;
  }
  static NoteEvent fromBytes(const uint8_t* b) { return NoteEvent{{b[0], b[1], b[2], b[3]}}; }
  void toBytes(uint8_t* b) const {
    for (int i = 0; i < 4; ++i) b[i] = bytes[i];
  }

  constexpr EventFields fields() const { return eventFields(bytes.data()); }
  constexpr uint8_t note() const { return eventNote(bytes.data()); }
  constexpr uint8_t sample() const { return eventSample(bytes.data()); }
  constexpr uint8_t volume() const { return eventVolume(bytes.data()); }
  constexpr uint8_t effect() const { return eventEffect(bytes.data()); }
  constexpr uint8_t parameter() const { return eventParameter(bytes.data()); }

  void setNote(uint8_t n) { change(&EventFields::note, n); }
  void setSample(uint8_t s) { change(&EventFields::sample, s); }
  void setVolume(uint8_t v) { change(&EventFields::volume, v); }
  void setEffect(uint8_t e) { change(&EventFields::effect, e); }
  void setParameter(uint8_t p) { change(&EventFields::parameter, p); }

  bool operator==(const NoteEvent&) const = default;

 private:
  void change(uint8_t EventFields::*field, uint8_t value) {
    EventFields f = fields();
    f.*field = value;
    encodeEvent(f, bytes.data());
  }
};

// The cell every endRow holds on all four tracks: NOTE_END, sample 0, no effect, volume 64.
inline constexpr NoteEvent END_EVENT = NoteEvent::of({NOTE_END, 0, NORMAL_VOLUME, 0, 0});
// An empty cell: no note, sample 0, no effect, volume 64.
inline constexpr NoteEvent EMPTY_EVENT = NoteEvent::of({NOTE_NONE, 0, NORMAL_VOLUME, 0, 0});
static_assert(END_EVENT.bytes == std::array<uint8_t, 4>{0x00, 0x00, 0x80, 0x00});
static_assert(EMPTY_EVENT.bytes == std::array<uint8_t, 4>{0xFF, 0x00, 0x80, 0x00});

}  // namespace rux
