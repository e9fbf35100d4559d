#pragma once
// The effect column of each track: what an event's note, volume and effect do to the track's
// voice at its row, and the effect tick that moves the running volume slides, portamentos and
// vibratos 50 times a second, and the effects that last to the end of their row as they do on
// the Amiga: arpeggio (L), tremolo (M), retrigger (N9), note cut (NC) and note delay (ND),
// counted in effect ticks. Each effect's state is its own group of the Voice (engine/voice.h).
//
// The effects that move the song (A, B, C, N6, NE) are the row reading's (engine/sequencer.cpp);
// here they do nothing. Imported MODs and STMs move the Amiga's periods as their trackers do
// (engine/amiga_pitch.cpp); RUX's own songs move its steps.
#include <array>
#include <cstdint>

#include "engine/effect_commands.h"
#include "engine/tables.h"
#include "engine/voice.h"
#include "model/module.h"

namespace rux {

// What one event sets for its own track only, while its row is applied.
struct EventReading {
  uint8_t volume = NORMAL_VOLUME;  // the event's volume, as NA and NB change it
  uint8_t tonePortaSpeed = 0;      // G: the note is slid to at this speed instead of started at its pitch
  uint16_t startOffset = 0;        // I: where in the sample the note starts
  // The portamento and the vibrato the note's start stopped, for J and K to take up again.
  uint8_t savedPortaDown = 0;
  uint8_t savedPortaUp = 0;
  uint8_t savedVibratoDepth = 0;
  uint8_t savedVibratoSpeed = 0;
};

using SampleTable = std::array<SampleInfo, SAMPLE_SLOTS>;

// An effect tick's work is spread over the output ticks before it, at most two voices a tick:
// it is done when the effect countdown passes these values (effectTickWork).
inline constexpr uint32_t LAST_WORK_COUNTDOWN = 14;

class TrackEffects {
 public:
  TrackEffects(const StepTables& steps, const SampleTable& samples) : steps_(steps), samples_(samples) {}

  // Imported MODs and STMs move the Amiga's periods as their trackers do: E and F by their
  // parameter in quarter periods an effect tick, N1 and N2 by whole periods, and H swings the
  // period by depth × sine / 128 around the note, down first. RUX's own songs move its steps.
  void setAmigaPeriods(bool on) { amigaPeriods_ = on; }
  bool amigaPeriods() const { return amigaPeriods_; }

  // ---- at the row
  // The track's event at its row: the row effects of the row before end, the note starts (or
  // waits for ND), the effect begins, the volume is set. soon: the next effect tick counts as
  // the row's first (PlayClock::effectTickComesSoon).
  void playEvent(Voice& voice, const NoteEvent& event, bool soon);
  // A note's start at its step (or its tone portamento's), with the sample from its slot, at
  // the reading's start offset.
  void startNote(Voice& voice, const NoteEvent& event, const EventReading& reading);
  // The same with a sound given by where it lies, counted as sampleNumber.
  void startSound(Voice& voice, const SampleInfo& sound, uint8_t sampleNumber, uint8_t note,
                  const EventReading& reading);

  // ---- effect ticks
  // The work of the effect countdown's value (14..0) on the voices: row effects at 14..11,
  // vibratos at 10..7, portamentos at 6..3, volume slides at 2..0.
  void effectTickWork(std::array<Voice, 4>& voices, uint32_t countdown);
  // True when no voice has a slide, portamento or vibrato that an effect tick would move.
  static bool idle(const std::array<Voice, 4>& voices);

 private:
  // The parts of playEvent.
  bool delayNote(Voice& voice, const NoteEvent& event, bool soon);
  void resetForNote(Voice& voice, EventReading& reading);
  void startEffect(Voice& voice, EventReading& reading, const NoteEvent& event, bool reset);
  void startExtended(Voice& voice, EventReading& reading, uint8_t command, uint8_t value);
  static void applyEventVolume(Voice& voice, uint8_t volume);
  static void startVolumeSlide(Voice& voice, uint8_t parameter);
  void aimTonePortamento(Voice& voice, uint8_t note, uint8_t speed);
  void centreVibrato(Voice& voice);
  // Row-scoped effects: the row's L and M start once its note and volume are applied; at the
  // next row of the track they end (arpeggio and tremolo give the note back its own step and
  // volume).
  void startRowEffects(Voice& voice, bool soon);
  static void endRowEffects(Voice& voice);

  // The effect tick's steps.
  void rowEffectStep(Voice& voice);
  static void volumeSlideStep(Voice& voice);
  void portamentoStep(Voice& voice);
  void vibratoStep(Voice& voice);
  // The same on the Amiga's periods (engine/amiga_pitch.cpp).
  void amigaPortamentoStep(Voice& voice);
  void amigaVibratoStep(Voice& voice);
  void movePeriod(Voice& voice, int32_t change);
  void startAmigaNote(Voice& voice, uint8_t note, bool tonePortamento);

  const StepTables& steps_;
  const SampleTable& samples_;
  bool amigaPeriods_ = false;
};

}  // namespace rux
