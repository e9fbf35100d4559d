// A note typed into the row that plays: started on the song's voice at once.
#include "engine/engine.h"

namespace rux {

void Engine::playNoteNow(int track, const NoteEvent& event) {
  if (!isPlaying() || track < 1 || track > 4) return;
  Voice& v = voices_[track - 1];
  const uint8_t note = event.note();
  if (v.state == VOICE_MUTED || note == NOTE_END || note == NOTE_NONE) return;
  if (playingKind_ == KIND_MIDI) {
    if (note == NOTE_OFF) {
      v.state = VOICE_SILENT;
      midiNoteOff(v.midiStatus, v.midiNote);
    } else {
      v.sampleNumber = event.sample();
      const SampleInfo& info = sampleInfo_[event.sample()];
      if (!(info.midiFlags & MIDI_NO_CHANNEL)) midiNoteOn(v, info, note, event.volume());
    }
    bus_.flush();
    return;
  }
  if (note == NOTE_OFF) {
    v.state = VOICE_SILENT;
    return;
  }
  if (v.rowEffects) endRowEffects(v);
  resetForNote(v);
  tonePortaRequest_ = 0;
  startNote(v, event, 0);
  eventVolume_ = event.volume();
  applyEventVolume(v);
}

}  // namespace rux
