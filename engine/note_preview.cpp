// Notes heard as they are typed while no song plays: each on its track, on the preview's own
// voices, for the ticks the editor gives (a row at the song's tempo) or until the next note on
// the track. The device is powered up for the first note and down after the last, as for a
// song; nothing of the song's state moves.
#include <algorithm>

#include "engine/engine.h"
#include "model/note_event.h"

namespace rux {

uint32_t NotePreview::ticksLeft() const {
  uint32_t left = UINT32_MAX;
  for (std::size_t i = 0; i < voices.size(); ++i)
    if (voices[i].state == VOICE_SOUNDING) left = std::min(left, ticks[i]);
  return left == UINT32_MAX ? 0 : left;
}

void Engine::previewNote(int track, const NoteEvent& event, uint32_t ticks, uint16_t timerDivisor) {
  const uint8_t note = event.note();
  if (note == NOTE_END || note == NOTE_OFF || note == NOTE_NONE) return;
  previewSound(track, samples_[event.sample()], event.sample(), note, event.volume(), ticks, timerDivisor);
}

void Engine::previewSound(int track, const SampleInfo& sound, uint8_t sampleNumber, uint8_t note, uint8_t volume,
                          uint32_t ticks, uint16_t timerDivisor) {
  if (isPlaying() || track < 1 || track > 4 || ticks == 0) return;
  // The track switches of Alt-1..Alt-4 are the song voices' states.
  if (voices_[std::size_t(track - 1)].state == VOICE_MUTED) return;
  store_ = arena_.store();
  if (!preview_.on) {
    output_.startPlaying();
    previewRunner_ = runnerFor(output_.playingKind(), Runs::PREVIEW);
    clock_.setTimerDivisor(timerDivisor);
    preview_.on = true;
    output_.powerUp();
  }
  const int index = track - 1;
  releasePreviewNote(index);
  Voice& v = preview_.voices[std::size_t(index)];
  const uint8_t heard = std::min(volume, NORMAL_VOLUME);
  if (output_.playingKind() == KIND_MIDI) {
    const std::optional<MidiNoteOn> on = midiNoteFor(sound, note, heard);
    if (on && !(sound.midiFlags & MIDI_NO_CHANNEL)) {
      output_.midiNoteOn(*on);
      v.midi.status = on->status;
      v.midi.note = on->note;
      v.state = VOICE_SOUNDING;
    }
  } else {
    // No song plays, so no tone portamento is asked for: the note starts at its own step.
    effects_.startSound(v, sound, sampleNumber, note, EventReading{});
    v.volume = heard;
  }
  preview_.ticks[std::size_t(index)] = ticks;
  // A note that makes no sound (no MIDI note for it) leaves nothing to run.
  if (v.state != VOICE_SOUNDING) silencePreviewNote(index);
  output_.bus().flush();
}

void Engine::releasePreviewNote(int index) {
  Voice& v = preview_.voices[std::size_t(index)];
  if (v.state == VOICE_SOUNDING && output_.playingKind() == KIND_MIDI) output_.midiNoteOff(v.midi.status, v.midi.note);
  v.state = VOICE_SILENT;
  preview_.ticks[std::size_t(index)] = 0;
}

void Engine::silencePreviewNote(int index) {
  if (!preview_.on || index < 0 || index > 3) return;
  releasePreviewNote(index);
  if (std::none_of(preview_.voices.begin(), preview_.voices.end(),
                   [](const Voice& p) { return p.state == VOICE_SOUNDING; }))
    endPreview();
}

void Engine::endPreview() {
  if (!preview_.on) return;
  for (int i = 0; i < 4; ++i) releasePreviewNote(i);
  preview_.on = false;
  // The MIDI kind's power-down switches off the song's last notes; the preview's own are off.
  if (output_.playingKind() != KIND_MIDI) output_.powerDown();
  output_.bus().flush();
}

void Engine::countDownPreview(uint32_t count) {
  for (int i = 0; i < 4 && preview_.on; ++i) {
    const std::size_t t = std::size_t(i);
    // A sample without a loop may have ended on its own.
    if (preview_.voices[t].state != VOICE_SOUNDING || preview_.ticks[t] <= count)
      silencePreviewNote(i);
    else
      preview_.ticks[t] -= count;
  }
}

uint32_t Engine::runMidiPreview(uint32_t count) {
  uint32_t done = 0;
  while (done < count && preview_.on) {
    const uint32_t n = std::min(count - done, preview_.ticksLeft());
    for (uint32_t i = 0; i < n; ++i) output_.bus().endTick();
    countDownPreview(n);
    done += n;
  }
  return done;
}

}  // namespace rux
