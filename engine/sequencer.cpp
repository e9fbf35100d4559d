// The sequencer of the sampled kinds: reading one row from the arena on each row tick and
// applying its four events to the voices, moving through the order list at pattern ends and
// for the position jump and pattern break.
#include "engine/engine.h"
#include "model/note_event.h"

namespace rux {

void Engine::processRow() {
  uint32_t reading = toLinear(nextRow_, 0);
  nextRow_ = Paragraph(nextRow_ + 1);
  tonePortaRequest_ = 0;
  patternMoves_ = 0;
  for (int t = 0; t < 4; ++t, reading += EVENT_BYTES) {
    playEvent(t, reading);
    if (!isPlaying()) return;
  }
  rowCounter_.fetch_add(1, std::memory_order_relaxed);
  rowCountdown_ = rowLength_;
}

void Engine::playFirstRow() {
  // The row is taken and next row advanced before its events are applied, as on every row
  // tick, so that a pattern end, jump or break in the first row lands on the first row of
  // its target instead of the second.
  uint32_t reading = toLinear(nextRow_, 0);
  if (playingKind_ != KIND_MIDI) nextRow_ = Paragraph(nextRow_ + 1);
  tonePortaRequest_ = 0;
  startOffset_ = 0;
  patternMoves_ = 0;
  for (int t = 0; t < 4; ++t, reading += EVENT_BYTES) {
    if (voices_[t].state != VOICE_MUTED) voices_[t].state = VOICE_SILENT;
    if (playingKind_ == KIND_MIDI)
      midiEvent(t);
    else
      playEvent(t, reading);
    if (!isPlaying()) return;
  }
  if (playingKind_ == KIND_MIDI) nextRow_ = Paragraph(nextRow_ + 1);
}

void Engine::playEvent(int track, uint32_t& reading) {
  Voice& v = voices_[track];
  // A pattern end: the first row of the next pattern is played at once, this track taking
  // the event at the reading position and the following tracks the events after it.
  while (eventNote(store_ + reading) == NOTE_END) {
    if (++patternMoves_ > PATTERN_MOVE_LIMIT) {
      endSong(v);
      return;
    }
    advanceOrder(v);
    if (!isPlaying()) return;
    reading = toLinear(nextRow_, 0);
    nextRow_ = Paragraph(nextRow_ + 1);
  }
  if (track == 0) notePlayedRow(Paragraph(nextRow_ - 1));
  const uint8_t* e = store_ + reading;
  const uint8_t note = eventNote(e);
  const bool reset = note != NOTE_NONE;
  if (reset) {
    v.slideDownCountdown = v.slideUpCountdown = 0;
    v.slideDownPeriod = v.slideUpPeriod = 0;
    v.volume = NORMAL_VOLUME;
    startOffset_ = 0;
    savedPortaDown_ = v.portaDownSpeed;
    savedPortaUp_ = v.portaUpSpeed;
    v.portaDownSpeed = v.portaUpSpeed = 0;
    savedVibratoDepth_ = v.vibratoDepth;
    savedVibratoSpeed_ = v.vibratoSpeed;
    v.vibratoDepth = v.vibratoSpeed = 0;
  }
  eventVolume_ = eventVolume(e);
  runEffect(v, eventEffect(e), eventParameter(e), note, reset);
  if (!isPlaying() || v.state == VOICE_MUTED) return;
  if (note == NOTE_OFF) {
    v.state = VOICE_SILENT;
    return;
  }
  if (note != NOTE_NONE) {
    const uint8_t sample = eventSample(e);
    const SampleInfo& info = sampleInfo_[sample];
    v.sampleNumber = sample;
    v.sampleBase = info.base;
    v.end = info.end;
    v.loopStart = info.loopStart;
    v.position = startOffset_;
    v.fraction = 0;
    v.state = VOICE_SOUNDING;
    if (tonePortaRequest_)
      aimTonePortamento(v, note);
    else
      v.step = steps.noteStep[note];
  }
  // An empty cell does not stop a running slide; there are volume tables for 0..64 only.
  if (!(eventVolume_ == NORMAL_VOLUME && (v.slideDownPeriod || v.slideUpPeriod)))
    v.volume = eventVolume_ < NORMAL_VOLUME ? eventVolume_ : NORMAL_VOLUME;
}

void Engine::notePlayedRow(Paragraph row) {
  const uint16_t position = uint16_t(nextOrder_ - 1);
  lastPlayedRow_ = {position, uint16_t(Paragraph(row - orderSegment(position)))};
}

void Engine::advanceOrder(Voice& v) {
  Paragraph entry = nextOrder_ <= 256 ? orderTable_[nextOrder_] : 0;
  nextOrder_ = uint16_t(nextOrder_ + 1);
  continueAt(v, entry);
}

void Engine::jumpToPosition(Voice& v, uint8_t position) {
  nextOrder_ = uint16_t(position + 1);
  continueAt(v, orderTable_[position]);
}

void Engine::continueAt(Voice& v, Paragraph firstRow) {
  if (firstRow != 0) {
    nextRow_ = firstRow;
  } else if (repeat_ && orderTable_[1] != 0) {
    nextOrder_ = 2;
    nextRow_ = orderTable_[1];
  } else {
    endSong(v);
  }
}

void Engine::endSong(Voice& v) {
  engineStop();
  v.state = VOICE_SILENT;
  if (playingKind_ == KIND_MIDI) {
    midiNoteOff(v.midiStatus, v.midiNote);
    bus_.flush();
  }
}

}  // namespace rux
