// Device kind 5: the song played as MIDI notes. Same song position and row timing as the
// sampled kinds; only the effects A, B and C are honoured, and each note becomes a note-on on
// the MIDI channel of its sample.
#include <algorithm>
#include <optional>

#include "engine/engine.h"
#include "model/note_event.h"

namespace rux {

namespace {

constexpr uint8_t NOTE_ON = 0x90;
constexpr uint8_t MIDI_DATA_MAX = 0x7F;
constexpr uint8_t STATUS_CHANNEL_BITS = 0x0F;

}  // namespace

void Engine::releaseMidiNote(Voice& v) {
  if (v.state != VOICE_SOUNDING) return;
  const LastNote& last = output_.lastNote(v.midi.status & STATUS_CHANNEL_BITS);
  if (last.status == v.midi.status && last.note == v.midi.note) {
    output_.midiNoteOff(v.midi.status, v.midi.note);
    output_.bus().flush();
  }
  v.state = VOICE_SILENT;
}

uint16_t Engine::midiRowOnItsTicks(uint8_t p) {
  // A song on its own ticks: A is the speed or bpm (ProTracker's F) or Scream Tracker 2's
  // tempo byte, and the row lasts speed × 2.5 / bpm seconds of the MIDI timer's ticks.
  trackerClock_.takeTiming(p, tracker_.songTicks().screamTracker2);
  const double ticksPerSecond = double(PIT_CLOCK) / std::max<uint16_t>(clock_.timerDivisor(), 1);
  return uint16_t(std::clamp<int64_t>(
      nearest(trackerClock_.speed() * 2.5 / std::max<uint8_t>(trackerClock_.bpm(), 1) * ticksPerSecond), 1, 0xFFFF));
}

void Engine::midiRow() {
  song_.startRowMoves();
  for (int t = 0; t < 4; ++t) {
    midiEvent(t);
    if (!isPlaying()) return;
  }
  song_.skipRow();
  clock_.countRow();
  clock_.startRow();
}

void Engine::midiEvent(int track) {
  Voice& v = voices_[std::size_t(track)];
  for (;;) {
    // Every track reads the row at next row, so a move lets this track and the following
    // ones play the new pattern's first row.
    const uint8_t* e = store_ + toLinear(song_.nextRow(), 0) + uint32_t(track) * EVENT_BYTES;
    const uint8_t note = eventNote(e);
    const uint8_t effect = eventEffect(e);
    const uint8_t p = eventParameter(e);
    bool move = false;
    bool goesOn = true;
    if (effect == EFFECT_SET_TEMPO) {
      clock_.setRowLength(tracker_.songTicks().on ? midiRowOnItsTicks(p) : p);  // 0 counts 65536 ticks
    } else if (effect == EFFECT_POSITION_JUMP && p != 0) {
      goesOn = song_.jumpToPosition(p);
      move = true;
    } else if (effect == EFFECT_PATTERN_BREAK || effect == EFFECT_POSITION_JUMP) {
      goesOn = song_.advanceOrder();
      move = true;
    }
    if (!move && note == NOTE_END) {
      goesOn = song_.advanceOrder();
      move = true;
    }
    if (move) {
      if (!goesOn || !song_.mayMoveAgain()) {
        endSong(v);
        return;
      }
      continue;
    }
    if (track == 0) song_.notePlayedRow(song_.nextRow());
    if (v.state == VOICE_MUTED || note == NOTE_NONE) return;
    if (note == NOTE_OFF) {
      v.state = VOICE_SILENT;
      output_.midiNoteOff(v.midi.status, v.midi.note);
      return;
    }
    const uint8_t sample = eventSample(e);
    v.sampleNumber = sample;
    const SampleInfo& info = samples_[sample];
    if (info.midiFlags & MIDI_NO_CHANNEL) return;
    midiNoteOn(v, info, note, eventVolume(e));
    return;
  }
}

std::optional<MidiNoteOn> Engine::midiNoteFor(const SampleInfo& info, uint8_t note, uint8_t volume) {
  const uint8_t status = uint8_t(NOTE_ON + (info.midiFlags & MIDI_CHANNEL_BITS));
  // Volumes above 64 would give velocities that are not MIDI data bytes.
  const uint8_t velocity = volume == 0 ? 0 : volume >= NORMAL_VOLUME ? MIDI_DATA_MAX : uint8_t(2 * volume - 1);
  const uint8_t code = info.midiNote != 0 ? info.midiNote : uint8_t(note + 0x10);
  const uint32_t midiNote = 12u * noteOctave(code) + noteSemitone(code);
  // Notes above G9 (and damaged note bytes) have no MIDI note number; a data byte of 128 or
  // more would be read as a status byte by the instrument, so such a note is not sent.
  if (midiNote > MIDI_DATA_MAX) return std::nullopt;
  return MidiNoteOn{status, uint8_t(midiNote), velocity};
}

void Engine::midiNoteOn(Voice& v, const SampleInfo& info, uint8_t note, uint8_t volume) {
  LastNote& last = output_.lastNote(info.midiFlags & MIDI_CHANNEL_BITS);
  // The channel's last note is switched off, whichever track played it.
  output_.midiNoteOff(last.status, last.note);
  const std::optional<MidiNoteOn> on = midiNoteFor(info, note, volume);
  if (!on) return;
  output_.midiNoteOn(*on);
  v.midi.status = last.status = on->status;
  v.midi.note = last.note = on->note;
  // Nothing is mixed on MIDI: the state tells that the track's note is on.
  v.state = VOICE_SOUNDING;
}

}  // namespace rux
