// A note typed into the row that plays: started on the song's voice at once.
#include "engine/engine.h"

namespace rux {

void Engine::playNoteNow(int track, const NoteEvent& event) {
  if (!isPlaying() || track < 1 || track > 4) return;
  Voice& v = voices_[std::size_t(track - 1)];
  const uint8_t note = event.note();
  if (v.state == VOICE_MUTED || note == NOTE_END || note == NOTE_NONE) return;
  if (output_.playingKind() == KIND_MIDI) {
    if (note == NOTE_OFF) {
      v.state = VOICE_SILENT;
      output_.midiNoteOff(v.midi.status, v.midi.note);
    } else {
      v.sampleNumber = event.sample();
      const SampleInfo& info = samples_[event.sample()];
      if (!(info.midiFlags & MIDI_NO_CHANNEL)) midiNoteOn(v, info, note, event.volume());
    }
    output_.bus().flush();
    return;
  }
  // The note alone, as its row would start it: what the cell's effect does belongs to its row.
  NoteEvent alone = event;
  alone.setEffect(EFFECT_NONE);
  alone.setParameter(0);
  if (ticking_)
    tracker_.playEvent(track - 1, v, alone);
  else
    effects_.playEvent(v, alone, clock_.effectTickComesSoon());
}

}  // namespace rux
