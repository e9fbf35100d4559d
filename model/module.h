#pragma once
// The one module in memory: song header, 32 sample slots, order list, 256 patterns and the
// MIDI programs, with the arena that holds the pattern rows and the sample data.
#include <array>
#include <cstdint>

#include "model/arena.h"
#include "model/fixed_text.h"
#include "model/note_event.h"

namespace rux {

inline constexpr int SAMPLE_SLOTS = 32;
inline constexpr int PATTERNS = 256;
inline constexpr int ORDER_POSITIONS = 255;
inline constexpr int MIDI_CHANNELS = 16;
inline constexpr uint16_t NO_LOOP = 0xFFFF;

// midiFlags bits of a sample slot.
inline constexpr uint8_t MIDI_CHANNEL_BITS = 0x0F;
inline constexpr uint8_t MIDI_AKAI_MARK = 0x40;
inline constexpr uint8_t MIDI_NO_CHANNEL = 0x80;

using SongName = FixedText<32>;
using SampleName = FixedText<12>;
using PatternName = FixedText<10>;

// A sample block of (length div 16) + 1 paragraphs holds length bytes.
inline constexpr uint32_t blockParagraphsFor(uint32_t length) { return length / PARAGRAPH_BYTES + 1; }

struct SampleSlot {
  Paragraph segment = 0;
  SampleName name;
  uint16_t length = 0;
  uint8_t volume = 100;
  uint16_t loopStart = NO_LOOP;
  uint16_t loopEnd = NO_LOOP;
  uint8_t midiFlags = 0;
  uint8_t midiNote = 0;
  uint8_t appliedVolume = 100;

  // Paragraphs the slot's block occupies: (length div 16) + 1.
  uint32_t blockParagraphs() const { return blockParagraphsFor(length); }
  uint32_t dataLinear() const { return toLinear(segment, 0); }
  bool hasLoop() const { return loopStart != NO_LOOP; }
  bool operator==(const SampleSlot&) const = default;
};

// The most rows a pattern holds, its endRow not counted: what its 16-bit count reaches.
inline constexpr uint32_t MAX_PATTERN_ROWS = 0xFFFF;

struct PatternSlot {
  Paragraph segment = 0;
  uint16_t rows = 0;
  PatternName name;
  bool operator==(const PatternSlot&) const = default;
};

// The tempos and signature numbers the song window takes, and every song RUX makes holds.
inline constexpr uint16_t LOWEST_TEMPO = 11;
inline constexpr uint16_t HIGHEST_TEMPO = 999;
inline constexpr uint16_t HIGHEST_THOUSANDTHS = 999;
inline constexpr uint16_t HIGHEST_SIGNATURE = 99;
// Values of SongHeader::amigaPeriods.
inline constexpr uint8_t AMIGA_PERIODS_ON_RUX_TICKS = 1;  // imports of earlier RUX versions
inline constexpr uint8_t SONG_TICKS_PROTRACKER = 2;
inline constexpr uint8_t SONG_TICKS_SCREAM_TRACKER_2 = 3;
// SongHeader::tickFlags: NoiseTracker's pattern breaks go to the next pattern's first row.
inline constexpr uint8_t TICK_FLAG_BREAKS_TO_FIRST_ROW = 1;

struct SongHeader {
  SongName name{"Noname"};
  uint16_t tempoWhole = 120;
  uint16_t tempoThousandths = 0;
  uint16_t signatureTop = 16;
  uint16_t signatureBottom = 16;
  uint8_t masterVolume = 100;
  // Nonzero: portamentos and vibratos move the Amiga's periods (imported MODs and STMs);
  // RUX's own songs leave it 0. SONG_TICKS_PROTRACKER: the song plays on its own ticks with
  // ProTracker's effects (see Engine::setSongTicks), SONG_TICKS_SCREAM_TRACKER_2 with Scream
  // Tracker 2's.
  uint8_t amigaPeriods = 0;
  // Songs on their own ticks: the speed (ticks a row) and bpm (2.5 / bpm s a tick) the song
  // starts with, 0 for ProTracker's 6 and 125; SONG_TICKS_* flags.
  uint8_t firstSpeed = 0;
  uint8_t firstBpm = 0;
  uint8_t tickFlags = 0;
  // Songs on their own ticks: each slot's finetune as a MOD's instrument holds it (0..7, −8..−1
  // as 8..15), which picks the row of ProTracker's period table its notes play.
  std::array<uint8_t, SAMPLE_SLOTS> finetunes{};
  bool operator==(const SongHeader&) const = default;
};

class Module {
 public:
  explicit Module(Paragraph arenaFirst = MemoryArena::DEFAULT_FIRST, Paragraph arenaTop = MemoryArena::DEFAULT_TOP);

  SongHeader header;
  std::array<SampleSlot, SAMPLE_SLOTS> samples;
  // Positions 1..255; index 0 is unused and stays 0.
  std::array<uint8_t, ORDER_POSITIONS + 1> orderList{};
  std::array<PatternSlot, PATTERNS> patterns;
  std::array<uint8_t, MIDI_CHANNELS> midiPrograms{};
  MemoryArena arena;

  // Free paragraphs: segment(sample 31) − segment(pattern 255) − rows(pattern 255) − 2.
  int32_t freeParagraphs() const;
  // The paragraph after pattern 255's endRow (the spare paragraph).
  Paragraph spareParagraph() const;

  // Row r of pattern p, as a linear address (the endRow is row rows(p)).
  uint32_t rowLinear(int pattern, uint32_t row) const {
    return toLinear(Paragraph(patterns[pattern].segment + row), 0);
  }
  NoteEvent event(int pattern, uint32_t row, int track) const;
  void setEvent(int pattern, uint32_t row, int track, const NoteEvent& e);
  // Writes the endRow (four END_EVENTs) at the given paragraph.
  void writeEndRow(Paragraph paragraph);
};

// The empty module, as Clear all and start-up make it (the song-model part): every pattern
// empty and packed from arenaFirst, every slot empty and packed below arenaTop, order
// position 1 = pattern 1, default header with master volume 100. IHertz is not changed.
void makeEmptyModule(Module& module);

}  // namespace rux
