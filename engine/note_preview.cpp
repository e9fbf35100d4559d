// Notes heard as they are typed while no song plays: each on its track, on the preview's own
// voices, for the ticks the editor gives (a row at the song's tempo) or until the next note on
// the track. The device is powered up for the first note and down after the last, as for a
// song; nothing of the song's state moves.
#include <algorithm>

#include "engine/engine.h"
#include "model/note_event.h"

namespace rux {

void Engine::previewNote(int track, const NoteEvent& event, uint32_t ticks, uint16_t timerDivisor) {
  if (isPlaying() || track < 1 || track > 4 || ticks == 0) return;
  const uint8_t note = event.note();
  if (note == NOTE_END || note == NOTE_OFF || note == NOTE_NONE) return;
  // The track switches of Alt-1..Alt-4 are the song voices' states.
  if (voices_[track - 1].state == VOICE_MUTED) return;
  store_ = arena_.store();
  if (!previewing_) {
    playingKind_ = kind_ <= KIND_FM ? kind_ : KIND_SPEAKER;
    previewRunner_ = runnerFor(playingKind_, true);
    timerDivisor_ = timerDivisor;
    previewing_ = true;
    powerUp();
    pendingLevel_ = 32;
  }
  const int index = track - 1;
  releasePreviewNote(index);
  Voice& v = previewVoices_[index];
  const uint8_t volume = std::min(event.volume(), NORMAL_VOLUME);
  const SampleInfo& info = sampleInfo_[event.sample()];
  if (playingKind_ == KIND_MIDI) {
    const std::optional<MidiNoteOn> on = midiNoteFor(info, note, volume);
    if (on && !(info.midiFlags & MIDI_NO_CHANNEL)) {
      midiSend(on->status);
      midiSend(on->note);
      midiSend(on->velocity);
      v.midiStatus = on->status;
      v.midiNote = on->note;
      v.state = VOICE_SOUNDING;
    }
  } else {
    // No song plays, so no tone portamento is asked for: the note starts at its own step.
    tonePortaRequest_ = 0;
    startNote(v, event, 0);
    v.volume = volume;
  }
  previewTicks_[index] = ticks;
  // A note that makes no sound (no MIDI note for it) leaves nothing to run.
  if (v.state != VOICE_SOUNDING) silencePreviewNote(index);
  bus_.flush();
}

void Engine::releasePreviewNote(int index) {
  Voice& v = previewVoices_[index];
  if (v.state == VOICE_SOUNDING && playingKind_ == KIND_MIDI) midiNoteOff(v.midiStatus, v.midiNote);
  v.state = VOICE_SILENT;
  previewTicks_[index] = 0;
}

void Engine::silencePreviewNote(int index) {
  if (!previewing_ || index < 0 || index > 3) return;
  releasePreviewNote(index);
  if (std::none_of(previewVoices_.begin(), previewVoices_.end(),
                   [](const Voice& p) { return p.state == VOICE_SOUNDING; }))
    endPreview();
}

void Engine::endPreview() {
  if (!previewing_) return;
  for (int i = 0; i < 4; ++i) releasePreviewNote(i);
  previewing_ = false;
  // The MIDI kind's power-down switches off the song's last notes; the preview's own are off.
  if (playingKind_ != KIND_MIDI) powerDown();
  bus_.flush();
}

uint32_t Engine::previewTicksLeft() const {
  uint32_t left = UINT32_MAX;
  for (int i = 0; i < 4; ++i)
    if (previewVoices_[i].state == VOICE_SOUNDING) left = std::min(left, previewTicks_[i]);
  return left == UINT32_MAX ? 0 : left;
}

void Engine::countDownPreview(uint32_t count) {
  for (int i = 0; i < 4 && previewing_; ++i) {
    // A sample without a loop may have ended on its own.
    if (previewVoices_[i].state != VOICE_SOUNDING || previewTicks_[i] <= count)
      silencePreviewNote(i);
    else
      previewTicks_[i] -= count;
  }
}

uint32_t Engine::runMidiPreview(uint32_t count) {
  uint32_t done = 0;
  while (done < count && previewing_) {
    const uint32_t n = std::min(count - done, previewTicksLeft());
    for (uint32_t i = 0; i < n; ++i) bus_.endTick();
    countDownPreview(n);
    done += n;
  }
  return done;
}

}  // namespace rux
