// The effect column at the row: what each event's note, volume and effect do to its track's
// voice when the row is read.
#include <algorithm>

#include "engine/amiga_pitch.h"
#include "engine/track_effects.h"

namespace rux {

namespace {

constexpr uint8_t NOTE_C3 = 0x30;
constexpr uint8_t NOTE_B5 = 0x5B;
constexpr uint8_t MAX_PORTA_SPEED = 31;

bool startsNote(uint8_t note) { return note != NOTE_NONE && note != NOTE_OFF && note != NOTE_END; }

}  // namespace

void TrackEffects::playEvent(Voice& v, const NoteEvent& e, bool soon) {
  if (v.rowEffects) endRowEffects(v);
  if (delayNote(v, e, soon)) return;
  const uint8_t note = e.note();
  EventReading reading{.volume = e.volume()};
  const bool reset = note != NOTE_NONE;
  if (reset) resetForNote(v, reading);
  startEffect(v, reading, e, reset);
  v.vibrato.lastRow = e.effect() == EFFECT_VIBRATO;
  if (v.state != VOICE_MUTED) {
    if (note == NOTE_OFF) {
      v.state = VOICE_SILENT;
    } else {
      if (note != NOTE_NONE) startNote(v, e, reading);
      applyEventVolume(v, reading.volume);
    }
  }
  if (v.rowEffects) startRowEffects(v, soon);
}

bool TrackEffects::delayNote(Voice& v, const NoteEvent& e, bool soon) {
  const uint8_t delay = e.parameter() & 0x0F;
  if (e.effect() != EFFECT_EXTENDED || (e.parameter() >> 4) != EXTENDED_NOTE_DELAY || delay == 0 ||
      e.note() == NOTE_NONE || e.note() == NOTE_OFF)
    return false;
  // Note delay: the whole event waits, the note playing so far plays on.
  v.delay.note = e;
  v.delay.countdown = uint8_t(delay + (soon ? 1 : 0));
  v.rowEffects |= ROW_DELAY;
  v.vibrato.lastRow = false;
  return true;
}

void TrackEffects::resetForNote(Voice& v, EventReading& reading) {
  v.slide = {};
  v.volume = NORMAL_VOLUME;
  reading.savedPortaDown = v.porta.downSpeed;
  reading.savedPortaUp = v.porta.upSpeed;
  v.porta.downSpeed = v.porta.upSpeed = 0;
  reading.savedVibratoDepth = v.vibrato.depth;
  reading.savedVibratoSpeed = v.vibrato.speed;
  v.vibrato.depth = v.vibrato.speed = 0;
  v.tremolo.position = 0;
}

void TrackEffects::startEffect(Voice& v, EventReading& reading, const NoteEvent& e, bool reset) {
  const uint8_t p = e.parameter();
  const uint8_t x = p >> 4;
  const uint8_t y = p & 0x0F;
  switch (e.effect()) {
    case EFFECT_VOLUME_SLIDE: startVolumeSlide(v, p); break;
    case EFFECT_PORTA_DOWN:  // no lower than C3
      v.porta.downSpeed = amigaPeriods_ ? p : std::min(p, MAX_PORTA_SPEED);
      v.porta.upSpeed = 0;
      v.porta.lowerLimit = steps_.noteStep[NOTE_C3];
      break;
    case EFFECT_PORTA_UP:  // no higher than B5
      v.porta.upSpeed = amigaPeriods_ ? p : std::min(p, MAX_PORTA_SPEED);
      v.porta.downSpeed = 0;
      v.porta.upperLimit = steps_.noteStep[NOTE_B5];
      break;
    case EFFECT_TONE_PORTA:  // towards this event's note
      if (startsNote(e.note())) reading.tonePortaSpeed = p;
      break;
    case EFFECT_VIBRATO:
      // H on the row after an H: the same vibrato goes on where it is, as one long vibrato;
      // another starts again from the note's own pitch, not from wherever the last one had
      // bent it.
      if (v.vibrato.lastRow) {
        if (x == v.vibrato.speed && y == v.vibrato.depth) {
          centreVibrato(v);
          break;
        }
        v.step = Step(v.step - v.vibrato.offset);
        v.vibrato.offset = 0;
      }
      v.vibrato.position = 0;
      v.vibrato.depth = y;
      v.vibrato.speed = x;
      v.vibrato.centred = false;
      break;
    case EFFECT_SAMPLE_OFFSET: reading.startOffset = uint16_t(p << 8); break;
    case EFFECT_PORTA_VOLUME_SLIDE:
      if (reset) {
        v.porta.downSpeed = reading.savedPortaDown;
        v.porta.upSpeed = reading.savedPortaUp;
      }
      startVolumeSlide(v, p);
      break;
    case EFFECT_VIBRATO_VOLUME_SLIDE:
      if (reset) {
        v.vibrato.depth = reading.savedVibratoDepth;
        v.vibrato.speed = reading.savedVibratoSpeed;
      }
      startVolumeSlide(v, p);
      break;
    case EFFECT_ARPEGGIO:  // the note and the notes x and y semitones above it in turn
      if (p != 0) {
        v.arpeggio.parameter = p;
        v.rowEffects |= ROW_ARPEGGIO;
      }
      break;
    case EFFECT_TREMOLO:  // speed x and depth y (0 keeps the last)
      if (x) v.tremolo.speed = x;
      if (y) v.tremolo.depth = y;
      v.rowEffects |= ROW_TREMOLO;
      break;
    case EFFECT_EXTENDED: startExtended(v, reading, x, y); break;
    default: break;  // none, O, and the song's moves (the row reading's)
  }
}

void TrackEffects::startExtended(Voice& v, EventReading& reading, uint8_t command, uint8_t value) {
  switch (command) {
    case EXTENDED_FINE_PORTA_UP:
      if (amigaPeriods_)
        movePeriod(v, -int32_t(value * AMIGA_PERIOD_PARTS));
      else
        v.step = Step(v.step + steps_.portaSpeed[value]);
      break;
    case EXTENDED_FINE_PORTA_DOWN:
      if (amigaPeriods_)
        movePeriod(v, int32_t(value * AMIGA_PERIOD_PARTS));
      else
        v.step = Step(v.step - steps_.portaSpeed[value]);
      break;
    case EXTENDED_VIBRATO_WAVEFORM:
      if (value <= VIBRATO_SQUARE) v.vibrato.waveform = value;
      break;
    case EXTENDED_RETRIGGER:
      if (value) {
        v.retrigger.period = v.retrigger.countdown = value;
        v.rowEffects |= ROW_RETRIGGER;
      }
      break;
    case EXTENDED_NOTE_CUT:
      v.cutCountdown = value;
      v.rowEffects |= ROW_CUT;
      break;
    case EXTENDED_FINE_VOLUME_UP: reading.volume = uint8_t(std::min(reading.volume + value, int(NORMAL_VOLUME))); break;
    case EXTENDED_FINE_VOLUME_DOWN: reading.volume = uint8_t(std::max(reading.volume - value, 0)); break;
    default: break;  // N6 and NE move the song
  }
}

void TrackEffects::startNote(Voice& v, const NoteEvent& e, const EventReading& reading) {
  startSound(v, samples_[e.sample() & 31], e.sample(), e.note(), reading);
}

void TrackEffects::startSound(Voice& v, const SampleInfo& info, uint8_t sampleNumber, uint8_t note,
                              const EventReading& reading) {
  startSample(v, info, sampleNumber, reading.startOffset);
  const bool tonePortamento = reading.tonePortaSpeed != 0;
  if (tonePortamento) {
    aimTonePortamento(v, note, reading.tonePortaSpeed);
  } else {
    v.step = steps_.noteStep[note];
    v.vibrato.offset = 0;
  }
  if (amigaPeriods_) startAmigaNote(v, note, tonePortamento);
}

void TrackEffects::applyEventVolume(Voice& v, uint8_t volume) {
  // An empty cell does not stop a running slide; there are volume tables for 0..64 only.
  if (!(volume == NORMAL_VOLUME && (v.slide.downPeriod || v.slide.upPeriod)))
    v.volume = volume < NORMAL_VOLUME ? volume : NORMAL_VOLUME;
}

void TrackEffects::startVolumeSlide(Voice& v, uint8_t p) {
  v.slide.downCountdown = v.slide.downPeriod = p & 0x0F;
  v.slide.upCountdown = v.slide.upPeriod = p >> 4;
}

void TrackEffects::aimTonePortamento(Voice& v, uint8_t note, uint8_t speed) {
  const uint8_t held = std::min(speed, MAX_PORTA_SPEED);
  const Step target = steps_.noteStep[note];
  if (target <= v.step) {
    v.porta.downSpeed = held;
    v.porta.upSpeed = 0;
    v.porta.lowerLimit = target;
  } else {
    v.porta.upSpeed = held;
    v.porta.downSpeed = 0;
    v.porta.upperLimit = target;
  }
}

void TrackEffects::centreVibrato(Voice& v) {
  // A vibrato bends the pitch up from the note and back over a cycle; held over rows it is
  // moved down by half its swing once, so that it swings around the note's own pitch.
  // The Amiga's vibrato swings around the note from its start.
  if (v.vibrato.centred || v.vibrato.speed == 0 || amigaPeriods_) return;
  const uint8_t* t = steps_.vibrato[v.vibrato.waveform][v.vibrato.depth];
  int swing = 0;
  for (int position = v.vibrato.speed; position < 32; position += v.vibrato.speed) swing += t[position];
  v.step = Step(v.step - swing / 2);
  v.vibrato.offset = int16_t(v.vibrato.offset - swing / 2);
  v.vibrato.centred = true;
}

}  // namespace rux
