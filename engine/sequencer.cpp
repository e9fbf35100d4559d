// The sequencer of the sampled kinds: reading one row from the arena on each row tick and
// applying its four events to the voices, moving through the order list at pattern ends and
// for the position jump and pattern break.
#include "engine/engine.h"
#include "model/note_event.h"

namespace rux {

void Engine::processRow() {
  if (ticking_) {
    trackerRow();
    return;
  }
  if (endsAtThisRow()) return;
  if (rowRepeats_) {
    // Pattern delay: the row lasts one more row length; its running effects go on.
    --rowRepeats_;
    rowCounter_.fetch_add(1, std::memory_order_relaxed);
    rowCountdown_ = rowLength_;
    return;
  }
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

bool Engine::endsAtThisRow() {
  if (!songEndsAtNextRow_) return false;
  // A jump or break reached the song's end: its row has played for its whole length.
  songEndsAtNextRow_ = false;
  engineStop();
  for (Voice& v : voices_)
    if (v.state != VOICE_MUTED) v.state = VOICE_SILENT;
  return true;
}

void Engine::playFirstRow() {
  if (ticking_) {
    trackerFirstRow();
    return;
  }
  // The row is taken and next row advanced before its events are applied, as on every row
  // tick, so that a pattern end, jump or break in the first row lands on the first row of
  // its target instead of the second.
  uint32_t reading = toLinear(nextRow_, 0);
  if (playingKind_ != KIND_MIDI) nextRow_ = Paragraph(nextRow_ + 1);
  tonePortaRequest_ = 0;
  startOffset_ = 0;
  patternMoves_ = 0;
  songEndsAtNextRow_ = false;
  rowRepeats_ = 0;
  for (int t = 0; t < 4; ++t, reading += EVENT_BYTES) {
    Voice& v = voices_[t];
    if (v.state != VOICE_MUTED) v.state = VOICE_SILENT;
    v.rowEffects = 0;
    v.vibratoLastRow = false;
    v.loopRow = orderTable_[1];
    v.loopCount = 0;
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
  currentRow_ = Paragraph(reading / PARAGRAPH_BYTES);
  if (track == 0) notePlayedRow(currentRow_);
  if (v.rowEffects) endRowEffects(v);
  const NoteEvent e = NoteEvent::fromBytes(store_ + reading);
  const uint8_t note = e.note();
  eventVolume_ = e.volume();
  if (e.effect() == EFFECT_EXTENDED && (e.parameter() >> 4) == EXTENDED_NOTE_DELAY && (e.parameter() & 0x0F) &&
      note != NOTE_NONE && note != NOTE_OFF) {
    // Note delay: the whole event waits, the note playing so far plays on.
    v.delayedNote = e;
    v.delayedNote.setVolume(eventVolume_);
    v.delayCountdown = uint8_t((e.parameter() & 0x0F) + (effectTickComesSoon() ? 1 : 0));
    v.rowEffects |= ROW_DELAY;
    v.vibratoLastRow = false;
    return;
  }
  const bool reset = note != NOTE_NONE;
  if (reset) {
    resetForNote(v);
    startOffset_ = 0;
  }
  runEffect(v, e.effect(), e.parameter(), note, reset);
  v.vibratoLastRow = e.effect() == EFFECT_VIBRATO;
  if (!isPlaying()) return;
  if (v.state != VOICE_MUTED) {
    if (note == NOTE_OFF) {
      v.state = VOICE_SILENT;
    } else {
      if (note != NOTE_NONE) startNote(v, e, startOffset_);
      applyEventVolume(v);
    }
  }
  if (v.rowEffects) startRowEffects(v);
}

void Engine::resetForNote(Voice& v) {
  v.slideDownCountdown = v.slideUpCountdown = 0;
  v.slideDownPeriod = v.slideUpPeriod = 0;
  v.volume = NORMAL_VOLUME;
  savedPortaDown_ = v.portaDownSpeed;
  savedPortaUp_ = v.portaUpSpeed;
  v.portaDownSpeed = v.portaUpSpeed = 0;
  savedVibratoDepth_ = v.vibratoDepth;
  savedVibratoSpeed_ = v.vibratoSpeed;
  v.vibratoDepth = v.vibratoSpeed = 0;
  v.tremoloPosition = 0;
}

void Engine::startNote(Voice& v, const NoteEvent& e, uint16_t offset) {
  const uint8_t sample = e.sample();
  startSample(v, sample, offset);
  const bool tonePortamento = tonePortaRequest_ != 0;
  if (tonePortamento) {
    aimTonePortamento(v, e.note());
  } else {
    v.step = steps.noteStep[e.note()];
    v.vibratoOffset = 0;
  }
  if (!amigaPeriods_) return;
  // A note plays at its period in the Amiga's table, at that period's exact step.
  const uint32_t period = tonePortamento ? 0 : amigaPeriodOfNote(e.note());
  if (period) v.step = stepOfPeriod(period);
  v.period = period ? uint16_t(period) : periodOfStep(Step(v.step - v.vibratoOffset));
  v.fineStep = fineStepOfPeriod(v.period);
}

void Engine::startSample(Voice& v, uint8_t sample, uint16_t offset) {
  const SampleInfo& info = sampleInfo_[sample & 31];
  v.sampleNumber = sample;
  v.sampleBase = info.base;
  v.end = info.end;
  v.loopStart = info.loopStart;
  v.swapPending = false;
  v.position = offset;
  v.fraction = v.fineFraction = 0;
  v.state = VOICE_SOUNDING;
}

void Engine::applyEventVolume(Voice& v) {
  // An empty cell does not stop a running slide; there are volume tables for 0..64 only.
  if (!(eventVolume_ == NORMAL_VOLUME && (v.slideDownPeriod || v.slideUpPeriod)))
    v.volume = eventVolume_ < NORMAL_VOLUME ? eventVolume_ : NORMAL_VOLUME;
}

void Engine::notePlayedRow(Paragraph row) {
  const uint16_t position = uint16_t(nextOrder_ - 1);
  lastPlayedRow_ = {position, uint16_t(Paragraph(row - orderSegment(position)))};
}

void Engine::advanceOrder(Voice& v, bool fromEffect) {
  Paragraph entry = nextOrder_ <= 256 ? orderTable_[nextOrder_] : 0;
  nextOrder_ = uint16_t(nextOrder_ + 1);
  continueAt(v, entry, fromEffect);
}

void Engine::jumpToPosition(Voice& v, uint8_t position, bool fromEffect) {
  nextOrder_ = uint16_t(position + 1);
  continueAt(v, orderTable_[position], fromEffect);
}

void Engine::continueAt(Voice& v, Paragraph firstRow, bool fromEffect) {
  if (firstRow == 0 && repeat_ && orderTable_[1] != 0) {
    nextOrder_ = 2;
    firstRow = orderTable_[1];
  }
  if (firstRow != 0) {
    nextRow_ = firstRow;
    songEndsAtNextRow_ = false;
    // A pattern loop starts at the first row of its pattern until N60 marks another.
    for (Voice& each : voices_) {
      each.loopRow = firstRow;
      each.loopCount = 0;
    }
  } else if (fromEffect) {
    songEndsAtNextRow_ = true;
  } else {
    endSong(v);
  }
}

void Engine::loopPattern(Voice& v, uint8_t count) {
  // N60 marks the row the loop goes back to; N6x plays from there x more times.
  if (count == 0) {
    v.loopRow = currentRow_;
    return;
  }
  if (v.loopCount == 0)
    v.loopCount = count;
  else if (--v.loopCount == 0)
    return;
  nextRow_ = v.loopRow;
}

SongCursor Engine::songCursor() const {
  uint16_t loops = 0;
  for (int t = 0; t < 4; ++t) loops = uint16_t(loops | (voices_[t].loopCount & 15) << (4 * t));
  return {nextOrder_, nextRow_, loops, rowRepeats_};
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
