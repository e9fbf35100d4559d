// The row reading of the sampled kinds: on each row tick one row is read from the arena and its
// four events are applied, the song's moves to the song position (a pattern's end, B, C, N6,
// NE) and to the clock (A), the rest to the track effects.
#include "engine/engine.h"
#include "model/note_event.h"

namespace rux {

void Engine::processRow() {
  if (ticking_) {
    trackerRow();
    return;
  }
  if (endsAtThisRow()) return;
  if (song_.takeRowRepeat()) {
    // Pattern delay: the row lasts one more row length; its running effects go on.
    clock_.countRow();
    clock_.startRow();
    return;
  }
  uint32_t reading = song_.takeRow();
  song_.startRowMoves();
  for (int t = 0; t < 4; ++t, reading += EVENT_BYTES) {
    playEvent(t, reading);
    if (!isPlaying()) return;
  }
  clock_.countRow();
  clock_.startRow();
}

bool Engine::endsAtThisRow() {
  if (!song_.takeSongEnd()) return false;
  // A jump or break reached the song's end: its row has played for its whole length.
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
  song_.startReading();
  const bool midi = output_.playingKind() == KIND_MIDI;
  uint32_t reading = toLinear(song_.nextRow(), 0);
  if (!midi) song_.skipRow();
  for (int t = 0; t < 4; ++t, reading += EVENT_BYTES) {
    Voice& v = voices_[std::size_t(t)];
    if (v.state != VOICE_MUTED) v.state = VOICE_SILENT;
    v.rowEffects = 0;
    v.vibrato.lastRow = false;
    song_.startLoop(t);
    if (midi)
      midiEvent(t);
    else
      playEvent(t, reading);
    if (!isPlaying()) return;
  }
  if (midi) song_.skipRow();
}

void Engine::playEvent(int track, uint32_t& reading) {
  Voice& v = voices_[std::size_t(track)];
  // A pattern end: the first row of the next pattern is played at once, this track taking
  // the event at the reading position and the following tracks the events after it.
  while (eventNote(store_ + reading) == NOTE_END) {
    if (!song_.mayMoveAgain() || !song_.advanceOrder()) {
      endSong(v);
      return;
    }
    reading = song_.takeRow();
  }
  const Paragraph row = Paragraph(reading / PARAGRAPH_BYTES);
  song_.setCurrentRow(row);
  if (track == 0) song_.notePlayedRow(row);
  const NoteEvent e = NoteEvent::fromBytes(store_ + reading);
  // A move of an effect lets its row play on: the song ends at the next row tick at the
  // earliest.
  playSongEffect(track, e);
  effects_.playEvent(v, e, clock_.effectTickComesSoon());
}

bool Engine::playSongEffect(int track, const NoteEvent& e) {
  const uint8_t p = e.parameter();
  switch (e.effect()) {
    case EFFECT_SET_TEMPO: clock_.setRowLength(song_.tempoEntry(p)); return true;
    case EFFECT_POSITION_JUMP:
      if (p != 0) return song_.jumpToPosition(p, true);
      [[fallthrough]];
    case EFFECT_PATTERN_BREAK: return song_.advanceOrder(true);
    case EFFECT_EXTENDED:
      if ((p >> 4) == EXTENDED_PATTERN_LOOP) {
        song_.loopPattern(track, p & 0x0F);
        return true;
      }
      if ((p >> 4) == EXTENDED_PATTERN_DELAY) {
        song_.delayRow(p & 0x0F);
        return true;
      }
      return false;
    default: return false;
  }
}

void Engine::endSong(Voice& v) {
  engineStop();
  v.state = VOICE_SILENT;
  if (output_.playingKind() == KIND_MIDI) {
    output_.midiNoteOff(v.midi.status, v.midi.note);
    output_.bus().flush();
  }
}

}  // namespace rux
