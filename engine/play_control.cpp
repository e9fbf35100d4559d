/*
 * Carries the editor's play commands to the engine and to the driver that runs it. A start ends
 * any preview or running song, prepares the driver, checks that the outputs which can answer do
 * so, then sets up the song under the engine lock and runs the driver. Previews of typed notes use
 * the same driver but keep their own open state, so a song and a preview each halt what they
 * prepared. The lock is released before the driver is run or halted.
 */
#include "engine/play_control.h"

#include <cmath>
#include <mutex>

#include "engine/exit_codes.h"
#include "engine/output_codes.h"
#include "engine/sample_table.h"
#include "engine/song_setup.h"

namespace rux {

namespace {

// The play time counts the MIDI clock (1193180 / 1551 ticks a second) as 768 a second.
constexpr uint32_t MIDI_TICKS_PER_SECOND = 768;
constexpr int ORDER_TOP_LIMIT = 239;
constexpr uint32_t STOP_REFRESH = 0x7FFFu | REFRESH_ROW_NUMBER;

// Linux has no DESQview.
constexpr bool desqviewAbsent() { return true; }

}  // namespace

int playOnlyExitCode(PlayStart outcome) {
  switch (outcome) {
    case PlayStart::DESQVIEW: return EXIT_DESQVIEW;
    case PlayStart::MPU_SILENT:
    case PlayStart::SB_MIDI_SILENT: return EXIT_MIDI_SILENT;
    case PlayStart::AKAI_SILENT: return EXIT_AKAI_SILENT;
    case PlayStart::SB_SILENT: return EXIT_SOUND_BLASTER_SILENT;
    default: return EXIT_OK;
  }
}

// Blocks until the message is answered, so callers halt the driver first and hold no engine lock
// here.
PlayStart PlayControl::refuse(PlayStart outcome, const char* text) {
  p_.dialog.messageAndWait(text);
  return outcome;
}

PlayStart PlayControl::startPlay(uint8_t repeat, Paragraph startPattern, std::optional<SongPlace> from) {
  if (!desqviewAbsent()) return refuse(PlayStart::DESQVIEW, "Can't play under DESQview!");
  // The preview lets go of the driver first, because the song is about to prepare the same one.
  stopPreview();
  if (isPlaying()) stopPlay();
  p_.editor.soloPattern = 0;
  p_.editor.elapsedTicks = 0;
  p_.editor.rowsPlayed = 0;
  // While arranging, the current pattern replaces whatever the caller passed, even the 0 of Play
  // song.
  if (p_.editor.arrangeOn) startPattern = p_.module.patterns[p_.editor.currentPattern & 0xFF].segment;
  return isMidiOutput(p_.config.outputDevice()) ? startMidi(repeat, startPattern, from)
                                                : startSampled(repeat, startPattern, from);
}

PlayStart PlayControl::playPattern(int pattern, uint16_t row) {
  const PlayStart outcome =
      startPlay(0, p_.module.patterns[pattern & 0xFF].segment, SongPlace{.position = 1, .row = row});
  // Set after startPlay, which clears it; a refused or empty start leaves it 0.
  if (outcome == PlayStart::PLAYING) p_.editor.soloPattern = pattern;
  return outcome;
}

PlayStart PlayControl::startMidi(uint8_t repeat, Paragraph startPattern, std::optional<SongPlace> from) {
  const uint8_t code = p_.config.outputDevice();
  p_.driver.prepare();
  // Set before the checks, since haltDriver does nothing without it and a refusal must close the
  // prepared output.
  driving_ = true;
  bool present;
  if (isMpuOutput(code)) {
    present = p_.midi.makeMidiReady();
  } else {
    std::lock_guard lock(p_.engine.mutex());
    // The search must return the configured port: with 0x220 set, a card found at 0x240 still
    // counts as silent.
    present = p_.engine.findSoundBlaster() == p_.config.sbPort();
  }
  if (!present) {
    haltDriver();
    return isMpuOutput(code) ? refuse(PlayStart::MPU_SILENT, "MPU does not respond.")
                             : refuse(PlayStart::SB_MIDI_SILENT, "Sound Blaster does not respond.");
  }
  // The dump is made once and remembered; a failed one leaves the flag false, so the next start
  // tries again.
  if (hasAkai(code) && !p_.editor.akaiLoaded) {
    p_.editor.akaiLoaded = p_.midi.akaiDump(p_.module, p_.config.iHertz(), p_.editor.playOnly, p_.dialog);
    if (!p_.editor.akaiLoaded) {
      haltDriver();
      return refuse(PlayStart::AKAI_SILENT, "Akai does not respond.");
    }
  }
  sendMidiSetup();
  p_.midi.flushInput();
  return started(repeat, startPattern, from);
}

void PlayControl::sendMidiSetup() {
  for (int ch = 0; ch < MIDI_CHANNELS; ++ch) {
    // Program change: the channel is in the low four bits, so channel index 3 sends 0xC3 and then
    // its program.
    p_.midi.sendByte(uint8_t(0xC0 + ch));
    p_.midi.sendByte(p_.module.midiPrograms[ch]);
  }
  for (const SampleSlot& slot : p_.module.samples) {
    if (slot.midiFlags & MIDI_NO_CHANNEL) continue;
    p_.midi.sendByte(uint8_t(0xB0 + (slot.midiFlags & MIDI_CHANNEL_BITS)));
    // Controller 7 is the channel volume, and a MIDI data byte ends at 127. Where samples share a
    // channel, the later slot's volume stands.
    p_.midi.sendByte(7);
    p_.midi.sendByte(std::min<uint8_t>(slot.volume, 127));
  }
}

PlayStart PlayControl::startSampled(uint8_t repeat, Paragraph startPattern, std::optional<SongPlace> from) {
  const uint8_t code = p_.config.outputDevice();
  p_.driver.prepare();
  driving_ = true;
  // Only the Sound Blaster kinds can be asked for an answer; the other sampled outputs start
  // unchecked.
  if (code == OUTPUT_SOUND_BLASTER || code == OUTPUT_SOUND_BLASTER_386) {
    bool present;
    {
      std::lock_guard lock(p_.engine.mutex());
      present = p_.engine.findSoundBlaster() == p_.config.sbPort();
    }
    if (!present) {
      haltDriver();
      return refuse(PlayStart::SB_SILENT, "Sound Blaster does not respond.");
    }
  }
  return started(repeat, startPattern, from);
}

PlayStart PlayControl::started(uint8_t repeat, Paragraph startPattern, std::optional<SongPlace> from) {
  {
    std::lock_guard lock(p_.engine.mutex());
    // The clock and the bar counter go on from the time the song takes to come to the place.
    const SongLead lead = startSong(p_.module, p_.engine,
                                    {.pHertz = p_.config.pHertz(),
                                     .iHertz = p_.config.iHertz(),
                                     .repeat = repeat,
                                     .startPattern = startPattern,
                                     .from = from});
    p_.editor.elapsedTicks = lead.ticks;
    p_.editor.rowsPlayed = lead.rows;
  }
  // startSong leaves the engine stopped when there is nothing to play, so the prepared driver is
  // closed again without a message.
  if (!isPlaying()) {
    haltDriver();
    return PlayStart::EMPTY_SONG;
  }
  p_.driver.run();
  return PlayStart::PLAYING;
}

void PlayControl::haltDriver() {
  if (driving_) p_.driver.halt();
  driving_ = false;
}

void PlayControl::stopPlay() {
  stopPreview();
  p_.cursor.hideEditCursor();
  bool played = false;
  int position = 1;
  int row = 1;
  {
    std::lock_guard lock(p_.engine.mutex());
    if (p_.engine.isPlaying()) {
      // The stop and the reading of the place share one lock, so no tick can move the place
      // between them.
      p_.engine.engineStop();
      played = true;
      position = p_.engine.playPosition();
      row = p_.engine.playRow();
    }
  }
  haltDriver();
  if (played) {
    placeCursor(position, row);
  } else {
    // Nothing was playing, which includes a song that ended by itself: the editor goes back to the
    // start, but keeps its pattern while arranging.
    if (!p_.editor.arrangeOn) {
      p_.editor.orderTop = 1;
      p_.editor.currentPattern = 1;
    }
    p_.editor.topRow = 0;
    p_.editor.cursorLine = 1;
  }
  // Cleared only now, because placeCursor reads it to stay on a pattern played by itself.
  p_.editor.soloPattern = 0;
  if (isMpuOutput(p_.config.outputDevice()) && p_.midi.midiReady()) p_.midi.flushInput();
  p_.cursor.showEditCursor();
  p_.editor.refreshMask = STOP_REFRESH;
}

void PlayControl::placeCursor(int position, int row) {
  EditorState& e = p_.editor;
  if (e.arrangeOn || e.soloPattern) {
    // A pattern played by itself: the editor stays on it.
    e.currentPattern = e.playingPattern(0);
  } else {
    // The list's top stops at 239, but the pattern is still taken from the position reached.
    const int at = std::clamp(position, 1, ORDER_POSITIONS);
    e.orderTop = std::min(at, ORDER_TOP_LIMIT);
    e.currentPattern = p_.module.orderList[at];
  }
  e.showPlayedRow(p_.module.patterns[e.currentPattern & 0xFF].rows, row);
}

void PlayControl::playScope(ScopeView& view) {
  if (isPlaying()) stopPlay();
  view.enterScope();
  startPlay(0, 0);
  view.runScope();
  // After a key press this stops the song and places the cursor; after a natural end it only
  // resets the editor.
  stopPlay();
  view.leaveScope();
}

void PlayControl::noticeEnd() {
  if (driving_ && !isPlaying()) haltDriver();
}

PlayControl::PreviewOutput PlayControl::previewOutput() const {
  return {p_.engine.deviceKind(), p_.engine.port1(), p_.engine.port2(), p_.config.pHertz()};
}

void PlayControl::previewNote(int track, const NoteEvent& event, Clock::time_point now) {
  if (isPlaying()) return;
  // A song that has ended by itself lets its output go first, so that it cannot take the
  // preview's along later.
  noticeEnd();
  const PreviewOutput output = previewOutput();
  // An empty previewOpen_ also differs from any output, so the first preview and a changed setting
  // both open it here.
  if (previewOpen_ != output) {
    stopPreview();
    p_.driver.prepare();
    previewOpen_ = output;
    // The MPU-401 needs its reset and UART mode first; without an answer nothing is heard.
    if (isMpuOutput(p_.config.outputDevice()) && !p_.midi.makeMidiReady()) {
      stopPreview();
      return;
    }
  }
  const bool midiOutput = output.kind == KIND_MIDI;
  const PlayTiming t =
      midiOutput ? midiTiming(p_.module.header, output.pHertz) : sampledTiming(p_.module.header, output.pHertz);
  {
    std::lock_guard lock(p_.engine.mutex());
    p_.engine.previewNote(track, event, t.rowLength, t.timerDivisor);
  }
  p_.driver.run();
  previewHeard_ = now;
}

// The hold runs from the last look that found a note sounding. If that was 500 ms ago, 1500 ms is
// returned; while a note sounds, the full 2000 ms is.
std::optional<std::chrono::milliseconds> PlayControl::closeIdlePreview(Clock::time_point now) {
  if (!previewOpen_) return std::nullopt;
  bool sounding;
  {
    std::lock_guard lock(p_.engine.mutex());
    sounding = p_.engine.previewing();
  }
  if (sounding) previewHeard_ = now;
  const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(now - previewHeard_);
  if (quiet >= PREVIEW_HOLD) {
    stopPreview();
    return std::nullopt;
  }
  return PREVIEW_HOLD - quiet;
}

void PlayControl::stopPreview() {
  {
    std::lock_guard lock(p_.engine.mutex());
    // The notes are released before the halt, while the output is still open to take the writes.
    p_.engine.endPreview();
  }
  if (previewOpen_) p_.driver.halt();
  previewOpen_.reset();
}

void PlayControl::setTrackEnabled(int track, bool on) {
  std::lock_guard lock(p_.engine.mutex());
  p_.engine.setTrackEnabled(track, on);
}

void PlayControl::sendSampleTable() {
  std::lock_guard lock(p_.engine.mutex());
  // The qualifier reaches the free function; the bare name would find this member instead.
  rux::sendSampleTable(p_.module, p_.engine);
}

void PlayControl::rescaleSamples() {
  std::lock_guard lock(p_.engine.mutex());
  rux::rescaleSamples(p_.module, p_.engine.volumes);
}

PlayReadouts PlayControl::readouts() {
  PlayReadouts r;
  {
    std::lock_guard lock(p_.engine.mutex());
    r.playing = p_.engine.isPlaying();
    r.position = p_.engine.playPosition();
    r.row = p_.engine.playRow();
    for (int t = 1; t <= 4; ++t) r.trackSamples[t - 1] = p_.engine.trackSample(t);
  }
  // Taking empties the engine's counters, so each tick and row enters the totals once.
  p_.editor.elapsedTicks += p_.engine.takeTickCount();
  p_.editor.rowsPlayed += p_.engine.takeRowCount();
  r.elapsedTicks = p_.editor.elapsedTicks;
  r.rowsPlayed = p_.editor.rowsPlayed;
  const uint32_t rate = isMidiOutput(p_.config.outputDevice()) ? MIDI_TICKS_PER_SECOND : p_.config.pHertz();
  // Whole seconds, rounded down: 7700 MIDI ticks at 768 give 10. A rate of 0 gives 0 instead of a
  // division by zero.
  r.seconds = rate ? r.elapsedTicks / rate : 0;
  return r;
}

}  // namespace rux
