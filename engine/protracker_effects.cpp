// The effects of a song on its own ticks, as ProTracker plays them tick by tick. The events
// hold the MOD's commands under RUX's letters: L arpeggio (0xy), F and E portamento up and down
// (1xx, 2xx), G tone portamento (3xx), H vibrato (4xy), J and K those two with a volume slide
// (5xy, 6xy), M tremolo (7xy), I sample offset (9xx), D volume slide (Axy), B position jump
// (Bxx, to RUX's position xx), O set volume (Cxx), C pattern break (Dxx, to row xx), N the
// extended commands (Exy) and A the speed (below 32) or bpm (Fxx). An event's volume is the
// instrument's volume where the event names an instrument (sample number 1..31).
//
// Tick 0 (the row tick): an instrument number takes the instrument (its volume and finetune;
// without a note its sample follows at the end of the loop playing); a note starts at the
// period of ProTracker's table for its finetune, except under G and J, where it becomes the
// period aimed at; then the row's commands (I, B, C, N, A, O; any other puts the heard period
// back to the channel's). Ticks 1.. (and tick 0 of each repeat of a pattern delay): L, F, E,
// G, H, J, K, M, D and the tick-counting N9x, NCx, NDx. The volume heard is the channel's,
// except on tremolo's ticks.
//
// Scream Tracker 2's (songs imported from STMs): an event's volume up to 64 is the cell's volume
// column (the instrument's volume where the cell names an instrument and no volume); A is its
// tempo byte (speed and tick rate); C breaks to the next pattern's first row; a command with
// parameter 0 does nothing (ST2 keeps none); D takes y first; E and F have no limits; H swings
// twice as deep; the notes and L's steps are equal-tempered semitones.
#include <algorithm>
#include <cmath>

#include "engine/amiga_pitch.h"
#include "engine/effect_commands.h"
#include "engine/protracker_periods.h"
#include "engine/scream_tracker.h"
#include "engine/tracker_effects.h"

namespace rux {

namespace {

constexpr uint32_t UNIT = AMIGA_PERIOD_PARTS;  // one of ProTracker's periods
// ProTracker's portamentos stop at the table's ends, B-3 and C-1 (of finetune 0).
constexpr uint32_t LOWEST = AMIGA_TABLE_LOWEST_PERIOD * UNIT;
constexpr uint32_t HIGHEST = AMIGA_TABLE_HIGHEST_PERIOD * UNIT;
constexpr uint8_t FULL_VOLUME = 64;

bool startsNote(uint8_t note) { return note != NOTE_NONE && note != NOTE_OFF && note != NOTE_END; }

// The waveform of a vibrato or tremolo (0 sine, 1 ramp, 2 and 3 square) at a position 0..255;
// the ramp falls in the second half of the cycle of the position that signs it.
uint32_t wave(uint8_t waveform, uint8_t position, uint8_t signPosition) {
  const uint8_t i = (position >> 2) & 31;
  switch (waveform & 3) {
    case 0: return TREMOLO_SINE[i];
    case 1: return signPosition < 128 ? i * 8u : 255u - i * 8u;
    default: return 255;
  }
}

// A speed or depth nibble of 4xy or 7xy that is not 0 replaces the one kept.
uint8_t keptNibbles(uint8_t kept, uint8_t p) {
  if (p & 0x0F) kept = uint8_t((kept & 0xF0) | (p & 0x0F));
  if (p & 0xF0) kept = uint8_t((p & 0xF0) | (kept & 0x0F));
  return kept;
}

}  // namespace

void TrackerEffects::start() {
  ledFilter_ = false;
  channels_.fill(TrackerChannel{});
}

uint32_t TrackerEffects::notePeriod(uint8_t note, uint8_t finetune) const {
  // The table's three octaves are RUX's 3..5; further octaves halve and double them.
  const int octave = noteOctave(note), semitone = noteSemitone(note);
  if (octave < 1 || octave > 9 || semitone > 11) return 0;
  if (ticks_.screamTracker2) return equalTemperedPeriodOfNote(note);
  const auto& row = PROTRACKER_PERIODS[finetune & 15];
  const int inTable = std::clamp(octave, FIRST_AMIGA_OCTAVE, FIRST_AMIGA_OCTAVE + 2);
  uint32_t period = row[std::size_t((inTable - FIRST_AMIGA_OCTAVE) * 12 + semitone)] * UNIT;
  for (int o = inTable; o > octave; --o) period *= 2;
  for (int o = inTable; o < octave; ++o) period /= 2;
  return period;
}

void TrackerEffects::playEvent(int track, Voice& v, const NoteEvent& e) {
  TrackerChannel& c = channels_[std::size_t(track)];
  // A cell after an empty one puts the heard period back first (ProTracker's quirk).
  if (c.lastCellEmpty) c.heardPeriod = c.period;
  c.note = e.note();
  c.effect = e.effect();
  c.parameter = e.parameter();
  c.lastCellEmpty = c.note == NOTE_NONE && c.effect == 0 && c.parameter == 0;
  c.startOffset = 0;
  if (ticks_.screamTracker2) {
    if (e.sample() != 0) takeInstrument(track, v, e.sample(), c.volume);
    if (e.volume() <= FULL_VOLUME) c.volume = e.volume();
  } else if (e.sample() != 0) {
    takeInstrument(track, v, e.sample(), e.volume());
  }
  if (c.note == NOTE_OFF && v.state != VOICE_MUTED) v.state = VOICE_SILENT;
  const uint8_t x = c.parameter >> 4;
  if (!startsNote(c.note)) {
    rowCommand(track, v);
  } else if (c.effect == EFFECT_N && x == PT_FINETUNE) {
    c.finetune = c.parameter & 0x0F;
    setNotePeriod(track, v);
  } else if (c.effect == EFFECT_G || c.effect == EFFECT_J) {
    tonePortaTarget(c);
    rowCommand(track, v);
  } else {
    // The sample offset is read before the note starts.
    if (c.effect == EFFECT_I) rowCommand(track, v);
    setNotePeriod(track, v);
  }
  c.heardVolume = c.volume;
  hear(c, v);
}

void TrackerEffects::takeInstrument(int track, Voice& v, uint8_t instrument, uint8_t volume) {
  TrackerChannel& c = channels_[std::size_t(track)];
  c.volume = std::min(volume, FULL_VOLUME);
  c.finetune = ticks_.finetunes[instrument & 31] & 15;
  const bool changes = instrument != c.instrument;
  c.instrument = instrument;
  // Without a note the playing sound goes on and takes the new sample where its loop ends.
  if (changes && !startsNote(c.note) && v.state == VOICE_SOUNDING) {
    const SampleInfo& info = samples_[instrument & 31];
    v.swap = {true, info.base, info.end, info.loopStart};
  }
}

void TrackerEffects::setNotePeriod(int track, Voice& v) {
  TrackerChannel& c = channels_[std::size_t(track)];
  c.period = notePeriod(c.note, c.finetune);
  const bool delayed = c.effect == EFFECT_N && (c.parameter >> 4) == PT_DELAY;
  if (!delayed) {
    if (!(c.waveforms & 0x04)) c.vibratoPosition = 0;
    if (!(c.waveforms & 0x40)) c.tremoloPosition = 0;
    triggerNote(c, v);
  }
  rowCommand(track, v);
}

void TrackerEffects::triggerNote(TrackerChannel& c, Voice& v) {
  c.heardPeriod = c.period;
  if (v.state == VOICE_MUTED) return;
  const SampleInfo& info = samples_[c.instrument & 31];
  startSample(v, info, c.instrument, c.startOffset);
  // An offset past the sample's end: a looping sample plays its loop, another nothing.
  if (c.startOffset >= info.end) {
    if (info.loopStart == NO_LOOP)
      v.state = VOICE_SILENT;
    else
      v.position = info.loopStart;
  }
}

void TrackerEffects::tonePortaTarget(TrackerChannel& c) const {
  c.wantedPeriod = notePeriod(c.note, c.finetune);
  c.tonePortaDown = c.period > c.wantedPeriod;
  if (c.period == c.wantedPeriod) c.wantedPeriod = 0;
}

void TrackerEffects::rowCommand(int track, Voice& v) {
  TrackerChannel& c = channels_[std::size_t(track)];
  const uint8_t p = c.parameter;
  switch (c.effect) {
    case EFFECT_I: {
      if (p) c.offsetMemory = p;
      const uint64_t bytes = uint64_t(c.offsetMemory) * 256 * ticks_.iHertz / AMIGA_C2_WHOLE_RATE;
      c.startOffset = uint16_t(std::min<uint64_t>(bytes, 0xFFFF));
      break;
    }
    case EFFECT_B: jumpTo_ = p, breakTo_ = -1; break;
    case EFFECT_C: breakTo_ = ticks_.screamTracker2 ? 0 : p; break;
    case EFFECT_N: extendedCommand(track, v, 0); break;
    case EFFECT_A: clock_.takeTiming(p, ticks_.screamTracker2); break;
    case EFFECT_O: c.volume = std::min(p, FULL_VOLUME); break;
    default: c.heardPeriod = c.period; break;
  }
}

void TrackerEffects::extendedCommand(int track, Voice& v, uint32_t tick) {
  TrackerChannel& c = channels_[std::size_t(track)];
  const uint8_t x = c.parameter >> 4, y = c.parameter & 0x0F;
  switch (x) {
    case PT_FILTER:
      if (tick == 0) ledFilter_ = (y & 1) == 0;
      break;
    case PT_FINE_UP:
    case PT_FINE_DOWN:
      if (tick == 0 && c.period) portamento(c, (x == PT_FINE_UP ? -1 : 1) * int32_t(y * UNIT));
      break;
    case PT_GLISSANDO: c.glissando = y != 0; break;
    case PT_VIBRATO_WAVE: c.waveforms = uint8_t((c.waveforms & 0xF0) | y); break;
    case PT_FINETUNE: c.finetune = y; break;
    case PT_LOOP:
      if (tick == 0 && clock_.tickInRow() == 0) song_.loopPattern(track, y);
      break;
    case PT_TREMOLO_WAVE: c.waveforms = uint8_t((c.waveforms & 0x0F) | y << 4); break;
    case PT_RETRIGGER:
      if (y && !(tick == 0 && startsNote(c.note)) && tick % y == 0) triggerNote(c, v);
      break;
    case PT_FINE_VOLUME_UP:
      if (tick == 0) c.volume = uint8_t(std::min(c.volume + y, int(FULL_VOLUME)));
      break;
    case PT_FINE_VOLUME_DOWN:
      if (tick == 0) c.volume = uint8_t(std::max(c.volume - y, 0));
      break;
    case PT_CUT:
      if (tick == y) c.volume = 0;
      break;
    case PT_DELAY:
      if (tick == y && startsNote(c.note)) triggerNote(c, v);
      break;
    case PT_PATTERN_DELAY:
      if (tick == 0 && clock_.tickInRow() == 0) clock_.delayRow(y);
      break;
    default: break;
  }
}

void TrackerEffects::effectTick(int track, Voice& v, uint32_t tick) {
  TrackerChannel& c = channels_[std::size_t(track)];
  const uint8_t p = c.parameter;
  if (c.effect == 0 && p == 0) return;
  if (ticks_.screamTracker2 && p == 0) return;
  switch (c.effect) {
    case EFFECT_L: arpeggio(c, tick); break;
    case EFFECT_F: portamento(c, -int32_t(p * UNIT)); break;
    case EFFECT_E: portamento(c, int32_t(p * UNIT)); break;
    case EFFECT_G:
      if (p) c.tonePortaSpeed = p;
      tonePortamento(c);
      break;
    case EFFECT_H:
      c.vibrato = ticks_.screamTracker2 ? p : keptNibbles(c.vibrato, p);
      vibrato(c);
      break;
    case EFFECT_J:
      tonePortamento(c);
      volumeSlide(c);
      break;
    case EFFECT_K:
      vibrato(c);
      volumeSlide(c);
      break;
    case EFFECT_N: extendedCommand(track, v, tick); break;
    default:
      c.heardPeriod = c.period;
      if (c.effect == EFFECT_D) volumeSlide(c);
      break;
  }
  c.heardVolume = c.volume;
  if (c.effect == EFFECT_M) {
    c.tremolo = keptNibbles(c.tremolo, p);
    tremolo(c);
  }
  hear(c, v);
}

void TrackerEffects::portamento(TrackerChannel& c, int32_t change) const {
  // 1xx stops at B-3, 2xx at C-1; Scream Tracker 2's slides have no limits.
  if (c.period == 0) return;
  const int32_t period = int32_t(c.period) + change;
  if (ticks_.screamTracker2) {
    c.period = uint32_t(std::clamp<int32_t>(period, 1, 0xFFFF));
    c.heardPeriod = c.period;
    return;
  }
  c.period =
      uint32_t(change < 0 ? std::max<int32_t>(period, int32_t(LOWEST)) : std::min<int32_t>(period, int32_t(HIGHEST)));
  c.heardPeriod = c.period;
}

void TrackerEffects::tonePortamento(TrackerChannel& c) const {
  if (c.wantedPeriod == 0) return;
  const int32_t speed = int32_t(c.tonePortaSpeed * UNIT);
  if (c.tonePortaDown) {
    const int32_t period = int32_t(c.period) - speed;
    c.period = period <= int32_t(c.wantedPeriod) ? c.wantedPeriod : uint32_t(period);
  } else {
    c.period = std::min(c.period + uint32_t(speed), c.wantedPeriod);
  }
  if (c.period == c.wantedPeriod) c.wantedPeriod = 0;
  c.heardPeriod = c.period;
  if (c.glissando) {
    const auto& row = PROTRACKER_PERIODS[c.finetune & 15];
    c.heardPeriod = row[std::size_t(protrackerNoteAtOrAbove(c.finetune, c.period / UNIT))] * UNIT;
  }
}

void TrackerEffects::vibrato(TrackerChannel& c) const {
  // The period swings by the waveform × depth / 128, up (the pitch down) first.
  const uint32_t depth = (c.vibrato & 0x0F) * (ticks_.screamTracker2 ? 2 : 1);
  const uint32_t swing = wave(c.waveforms, c.vibratoPosition, c.vibratoPosition) * depth / 128 * UNIT;
  c.heardPeriod = c.vibratoPosition < 128 ? c.period + swing : c.period > swing ? c.period - swing : UNIT;
  c.vibratoPosition = uint8_t(c.vibratoPosition + ((c.vibrato >> 2) & 0x3C));
}

void TrackerEffects::tremolo(TrackerChannel& c) const {
  // The volume swings by the waveform × depth / 64, up first; ProTracker's ramp takes its
  // direction from the vibrato's position.
  const uint32_t swing = wave(c.waveforms >> 4, c.tremoloPosition, c.vibratoPosition) * (c.tremolo & 0x0F) / 64;
  const int volume = c.tremoloPosition < 128 ? c.volume + int(swing) : c.volume - int(swing);
  c.heardVolume = uint8_t(std::clamp(volume, 0, int(FULL_VOLUME)));
  c.tremoloPosition = uint8_t(c.tremoloPosition + ((c.tremolo >> 2) & 0x3C));
}

void TrackerEffects::arpeggio(TrackerChannel& c, uint32_t tick) const {
  // The note, then x and y semitones above it, from the table's note of the channel's period.
  const uint32_t step = tick % 3;
  if (step == 0 || c.period == 0) {
    c.heardPeriod = c.period;
    return;
  }
  const uint32_t up = step == 1 ? c.parameter >> 4 : c.parameter & 0x0F;
  if (ticks_.screamTracker2) {
    c.heardPeriod = uint32_t(std::lround(c.period / std::exp2(up / 12.0)));
    return;
  }
  const auto& row = PROTRACKER_PERIODS[c.finetune & 15];
  const int i = protrackerNoteAtOrAbove(c.finetune, c.period / UNIT);
  c.heardPeriod = row[std::size_t(std::min<int>(i + int(up), PROTRACKER_NOTES - 1))] * UNIT;
}

void TrackerEffects::volumeSlide(TrackerChannel& c) const {
  const uint8_t x = c.parameter >> 4, y = c.parameter & 0x0F;
  const bool up = ticks_.screamTracker2 ? y == 0 : x != 0;
  c.volume = up ? uint8_t(std::min(c.volume + x, int(FULL_VOLUME))) : uint8_t(std::max(c.volume - y, 0));
}

void TrackerEffects::hear(const TrackerChannel& c, Voice& v) const {
  v.volume = c.heardVolume;
  if (c.heardPeriod == 0) return;
  v.period = uint16_t(std::min<uint32_t>(c.heardPeriod, 0xFFFF));
  v.step = stepOfPeriod(steps_, std::max<uint32_t>(c.heardPeriod, 1));
  v.fineStep = fineStepOfPeriod(steps_, std::max<uint32_t>(c.heardPeriod, 1));
}

}  // namespace rux
