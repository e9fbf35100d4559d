#pragma once
// One track's voice: the sound it plays, as the mix reads it, and the state of each effect
// that moves it, grouped by effect. The song's voices and a preview's are alike.
#include <array>
#include <cstdint>

#include "engine/tables.h"
#include "model/arena.h"
#include "model/module.h"
#include "model/note_event.h"

namespace rux {

enum VoiceState : uint8_t { VOICE_SOUNDING = 0, VOICE_SILENT = 1, VOICE_MUTED = 2 };

// Where a sound lies in the arena and how it loops: an entry of the engine's sample table.
struct SampleInfo {
  Paragraph base = 0;
  uint16_t end = 0;
  uint16_t loopStart = 0xFFFF;
  uint8_t midiNote = 0;
  uint8_t midiFlags = 0;
};

// D (and the slides of J and K): the volume moves by one every upPeriod effect ticks (up), or
// else every downPeriod (down).
struct VolumeSlide {
  uint8_t downCountdown = 0;
  uint8_t upCountdown = 0;
  uint8_t downPeriod = 0;
  uint8_t upPeriod = 0;
};

// E and F, and G's slide towards its note: the step moves by the speed each effect tick, held
// at the limit.
struct Portamento {
  uint8_t downSpeed = 0;
  uint8_t upSpeed = 0;
  Step lowerLimit = 0;
  Step upperLimit = 0;
};

// H: the step swings by the waveform's table for the depth, the position moving on by the
// speed each effect tick.
struct Vibrato {
  uint8_t depth = 0;
  uint8_t speed = 0;
  uint8_t position = 0;
  uint8_t waveform = VIBRATO_SINE;
  // What the running vibrato has added to the step since the step was last set, so that H on
  // the row after an H can take the pitch back to the note's before it starts again.
  int16_t offset = 0;
  bool lastRow = false;  // this track's previous row had H
  bool centred = false;  // held over rows, the vibrato swings around the note
};

// L: the note and its two other notes in turn, one an effect tick.
struct Arpeggio {
  uint8_t parameter = 0;
  uint8_t phase = 0;  // 0 the note, 1 and 2 its two other notes
  std::array<Step, 3> steps{};
};

// M: the volume swings around the row's volume.
struct Tremolo {
  uint8_t speed = 0;
  uint8_t depth = 0;
  uint8_t position = 0;          // 0..63
  uint8_t base = NORMAL_VOLUME;  // the volume the tremolo swings around
};

// N9: the sample starts again every period effect ticks.
struct Retrigger {
  uint8_t period = 0;
  uint8_t countdown = 0;
};

// ND: the whole event waits countdown effect ticks.
struct NoteDelay {
  uint8_t countdown = 0;
  NoteEvent note;
};

// Songs on their own ticks: an instrument number without a note takes its sample at the next
// end of the loop playing (or the end of a sample without loop), as Paula does.
struct SampleSwap {
  bool pending = false;
  Paragraph base = 0;
  uint16_t end = 0;
  uint16_t loopStart = NO_LOOP;
};

// The MIDI note a track sounds (kind 5).
struct MidiNote {
  uint8_t status = 0x90;
  uint8_t note = 64;
};

// Bits of Voice::rowEffects: the effects that last to the end of their row.
inline constexpr uint8_t ROW_ARPEGGIO = 1;
inline constexpr uint8_t ROW_TREMOLO = 2;
inline constexpr uint8_t ROW_RETRIGGER = 4;
inline constexpr uint8_t ROW_CUT = 8;
inline constexpr uint8_t ROW_DELAY = 16;

struct Voice {
  // The sound, as the mix reads it: the sample's bytes from sampleBase, the position and its
  // fraction moving on by the 8.8 step each output tick, up to end and back to loopStart.
  uint16_t position = 0;
  Paragraph sampleBase = 0;
  uint8_t fraction = 0;
  uint8_t state = VOICE_SILENT;
  uint16_t end = 0;
  uint16_t loopStart = 0xFFFF;
  Step step = 0;
  uint8_t volume = 64;
  uint8_t sampleNumber = 0;
  uint8_t meterLevel = 0;
  // Songs that move the Amiga's periods play the period's exact step: fineStep is what the 8.8
  // step lacks of it, in 256ths of its last bit, and fineFraction the position's matching
  // further bits. Both stay 0 in RUX's own songs.
  int8_t fineStep = 0;
  uint8_t fineFraction = 0;
  // The Amiga period the step stands for without the vibrato, in sixteenths (songs that move
  // the Amiga's periods).
  uint16_t period = 0;

  // The effects.
  VolumeSlide slide;
  Portamento porta;
  Vibrato vibrato;
  Arpeggio arpeggio;
  Tremolo tremolo;
  Retrigger retrigger;
  uint8_t cutCountdown = 0;  // NC: effect ticks until the volume goes to 0
  NoteDelay delay;
  uint8_t rowEffects = 0;  // the effects that last to the end of their row, as ROW_* bits
  SampleSwap swap;
  MidiNote midi;
};

// The voice plays a sound from offset on (a slot's, counted as sampleNumber).
inline void startSample(Voice& v, const SampleInfo& sound, uint8_t sampleNumber, uint16_t offset) {
  v.sampleNumber = sampleNumber;
  v.sampleBase = sound.base;
  v.end = sound.end;
  v.loopStart = sound.loopStart;
  v.swap.pending = false;
  v.position = offset;
  v.fraction = v.fineFraction = 0;
  v.state = VOICE_SOUNDING;
}

}  // namespace rux
