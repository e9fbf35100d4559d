#pragma once
// The playback engine. The timer interrupt of the PC is runTicks: the audio callback (sampled
// kinds) or the timer thread (MIDI, or no audio device) calls it for the ticks that are due,
// holding the engine lock; it takes no other lock and allocates nothing.
//
// The engine is made of parts, each with its own state and file:
//   the clock          when rows and effect ticks fall, the BIOS time (play_clock.h)
//   the song position  the order list, tempo table, row read next, loops (song_position.h)
//   the row reading    each row tick's events, handed to the parts (sequencer.cpp; MIDI's in
//                      midi_output.cpp)
//   the track effects  what each track's events and effect ticks do to its voice, grouped by
//                      effect (track_effects.h, voice.h)
//   songs on their own ticks  their clock and rows (song_ticks.h), and ProTracker's and Scream
//                      Tracker 2's effects tick by tick (tracker_effects.h)
//   the mix            the four voices summed each output tick (mixer.h)
//   the device writers each kind's port writes of the mix (device_writers.h), and the output
//                      device's power, timer and MIDI bytes (device_output.h)
//   the timer interrupt the runners of each kind (timer_interrupt.cpp)
//   the preview        notes heard while no song plays (note_preview.cpp)
//   the mix history    what the scope shows (mix_history.h)
//
// Every port value goes through the PortBus in the order the PC's hardware saw it: the
// per-tick writes of the kind, then a TICK_MARK after every tick (a row tick has only the
// speaker's pending-level write before its mark), and the power-up and power-down writes at
// engineStart and engineStop. A device model that takes the values of the mixed ticks
// themselves (a render's) gets those instead of the per-tick writes, in the same order; the
// hardware is attached to the bus before engineStart.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "engine/device_output.h"
#include "engine/effect_commands.h"
#include "engine/mix_history.h"
#include "engine/output_codes.h"
#include "engine/play_clock.h"
#include "engine/song_position.h"
#include "engine/song_ticks.h"
#include "engine/tables.h"
#include "engine/track_effects.h"
#include "engine/tracker_effects.h"
#include "engine/voice.h"
#include "model/arena.h"
#include "model/module.h"
#include "model/note_event.h"

namespace rux {

// A preview's own voices (notes typed while no song plays) and the ticks each note has left.
struct NotePreview {
  bool on = false;
  std::array<Voice, 4> voices{};
  std::array<uint32_t, 4> ticks{};
  // The ticks until the first sounding note ends.
  uint32_t ticksLeft() const;
};

class Engine {
 public:
  explicit Engine(const MemoryArena& arena);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine lock: the audio or timer thread holds it while it runs ticks, the editor
  // while it changes what the engine reads (rows, sample data, tables, engine state).
  std::mutex& mutex() { return mutex_; }

  // ---- tables
  StepTables steps;
  VolumeTables volumes;
  void buildStepTables(uint16_t pHertz, uint16_t iHertz) { rux::buildStepTables(steps, pHertz, iHertz); }
  // Imported songs move the Amiga's periods (TrackEffects::setAmigaPeriods).
  void setAmigaPeriods(bool on) { effects_.setAmigaPeriods(on); }
  void buildVolumeTables(uint8_t masterVolume) { rux::buildVolumeTables(volumes, masterVolume); }
  // A song on its own ticks (SongHeader::amigaPeriods SONG_TICKS_PROTRACKER, imported MODs):
  // speed ticks a row, each 2.5 / bpm seconds at pHertz output ticks a second, kept exactly
  // (the fraction of an output tick carried from tick to tick), and the events' effects as
  // ProTracker plays them tick by tick (engine/protracker_effects.cpp). Off: RUX's 50 Hz
  // effect tick. Effective at the next engineStart.
  void setSongTicks(const SongTicks& ticks) { tracker_.setSongTicks(ticks); }
  bool songTicks() const { return tracker_.songTicks().on; }
  // The speed and bpm a song on its own ticks plays at now.
  uint8_t songSpeed() const { return trackerClock_.speed(); }
  uint8_t songBpm() const { return trackerClock_.bpm(); }
  // Effect N0x of a song on its own ticks: ProTracker's E0x, the Amiga's "LED" filter (on by
  // N00, off by N01), for an output that models it.
  bool ledFilter() const { return tracker_.ledFilter(); }

  // ---- output device
  // Stores the kind (effective at the next engineStart) and the ports (at once); kinds 2
  // and 4 add 12 to port 1 (the DSP write port).
  void selectOutput(DeviceKind kind, uint16_t port1, uint16_t port2) { output_.select(kind, port1, port2); }
  DeviceKind deviceKind() const { return output_.kind(); }
  uint16_t port1() const { return output_.port1(); }
  uint16_t port2() const { return output_.port2(); }
  // The base port (0x210..0x260) of the first Sound Blaster that answers a reset, or 0.
  uint16_t findSoundBlaster() { return output_.findSoundBlaster(); }
  PortBus& bus() { return output_.bus(); }

  // ---- clock
  // Plays from the first row of order position 1, or of startPattern by itself; from row
  // firstRow of order position firstPosition when given (the position's pattern begins there,
  // as for the status, Trace and Stop, and the song goes on from it).
  void engineStart(Paragraph startPattern, uint16_t rowLength, uint16_t timerDivisor, uint16_t clockDivisor,
                   uint16_t tickLength, uint8_t repeat, uint8_t scopeStep, uint16_t firstPosition = 1,
                   uint16_t firstRow = 0);
  void engineStop();
  bool isPlaying() const { return playing_.load(std::memory_order_acquire); }
  // Runs up to count timer interrupts of the kind chosen at engineStart (or the ticks of a
  // preview); returns how many ran (fewer when the song or the preview ends on the way, 0
  // when nothing plays). Flushes the port writes at the end.
  uint32_t runTicks(uint32_t count);
  // Runs up to count ticks of the sequencer alone: rows are read and applied as in runTicks,
  // but nothing is mixed, no effect tick runs and no port is written on ordinary ticks. For
  // measuring a song's playing time.
  uint32_t skipTicks(uint32_t count);
  // Ticks until the next row tick, that tick included.
  uint32_t ticksToNextRow() const { return clock_.ticksToNextRow(); }
  // The divisor the timer runs at while playing (PIT_CLOCK / divisor ticks per second).
  uint16_t timerDivisor() const { return clock_.timerDivisor(); }
  // The BIOS time-of-day count the engine keeps running while it plays.
  uint32_t biosTickCount() const { return clock_.biosTickCount(); }
  void setBiosTickCount(uint32_t ticks) { clock_.setBiosTickCount(ticks); }

  // ---- what play control hands the engine
  void setOrderSegment(int position, Paragraph firstRow) { song_.setOrderSegment(position, firstRow); }
  // The editor inserted count rows at paragraph rowsAt while playing (a note typed on an
  // endRow, a block copy growing its destination), moving every later pattern from
  // laterPatterns on: the order table and the row read next follow the rows they point at.
  void followInsertedRows(Paragraph rowsAt, Paragraph laterPatterns, uint16_t count) {
    song_.followInsertedRows(rowsAt, laterPatterns, count);
  }
  // The editor put the patterns back as they were before or after an edit while playing
  // (undo, redo): the order table and the row read next go to where moved() says the
  // paragraph they point at lies now.
  void followMovedRows(const std::function<Paragraph(Paragraph)>& moved) { song_.followMovedRows(moved); }
  void setTempoEntry(int parameter, uint16_t rowLength) { song_.setTempoEntry(parameter, rowLength); }
  void setSampleInfo(int slot, const SampleInfo& info) {
    if (slot >= 0 && slot < SAMPLE_SLOTS) samples_[std::size_t(slot)] = info;
  }
  // Switched off: VOICE_MUTED, and on MIDI its note is switched off (a preview note on the
  // track is silenced too); switched on: VOICE_SILENT until the next note.
  void setTrackEnabled(int track, bool on);
  // A note recorded into the row playing (the editor's record switch): the event's note
  // starts on track 1..4 at once, with its sample and volume, as if the row had held it; a
  // note off silences the track. Nothing happens while no song plays or on a muted track.
  void playNoteNow(int track, const NoteEvent& event);
  // Every voice as a new engine's, nothing of an earlier song's effects left on it: a render
  // starts from there once it has measured the song on the same engine.
  void clearVoices() { voices_ = {}; }

  // ---- preview: notes typed while no song plays
  // The event's note heard on its own on track 1..4 for ticks ticks through the selected kind,
  // with the event's sample and volume but no effect, on voices of the preview's own: the
  // song's voices, position, clock and MIDI notes are not touched. A note already sounding on
  // the track gives way; a muted track (setTrackEnabled off) stays silent. Nothing happens
  // while a song plays. timerDivisor: the rate the ticks run at (as for engineStart).
  void previewNote(int track, const NoteEvent& event, uint32_t ticks, uint16_t timerDivisor);
  // The same for a sound given by where it lies (a slot's, or one of its own in the arena),
  // counted as sampleNumber, at a note and volume.
  void previewSound(int track, const SampleInfo& sound, uint8_t sampleNumber, uint8_t note, uint8_t volume,
                    uint32_t ticks, uint16_t timerDivisor);
  // Every preview note silenced (its MIDI note switched off) and the device powered down;
  // engineStart ends a preview first.
  void endPreview();
  // A preview note sounds; runTicks runs the preview's ticks.
  bool previewing() const { return preview_.on; }

  // ---- MIDI (kind 5)
  // One byte to the MIDI interface: the MPU-401 (port 2 status bit 6, data to port 1) or the
  // Sound Blaster's MIDI port (0x38, then the byte, both to port 1).
  void midiSend(uint8_t byte) { output_.midiSend(byte); }
  const LastNote& lastNote(int channel) const { return output_.lastNote(channel); }

  // ---- readouts
  int playPosition() const { return song_.playPosition(); }  // next order − 1
  int playRow() const { return song_.playRow(); }            // 1-based number of the row read next
  SongCursor songCursor() const { return song_.songCursor(); }
  // The position and row the last row tick played (engineStart's first row at first): the row
  // track 1 read, after the pattern ends it passed (an empty pattern plays no row).
  PlayedRow lastPlayedRow() const { return song_.lastPlayedRow(); }
  Paragraph orderSegment(int position) const { return song_.orderSegment(position); }
  uint16_t rowLength() const { return clock_.rowLength(); }
  uint8_t trackSample(int track) const { return voices_[std::size_t((track - 1) & 3)].sampleNumber; }
  // Output ticks and rows since the last take (then 0), in one exchange so that none is lost.
  uint32_t takeTickCount() { return clock_.takeTickCount(); }
  uint32_t takeRowCount() { return clock_.takeRowCount(); }
  uint16_t tickCounter() const { return clock_.tickCounter(); }
  uint16_t lastMix() const { return history_.lastMix(); }
  uint8_t scopeStep() const { return history_.scopeStep(); }
  // The mix as it was played, for the scope (MixHistory).
  void keepMixHistory(bool on) { history_.keep(on); }
  uint32_t ticksRun() const { return history_.ticksRun(); }
  uint32_t lastRunTicks() const { return history_.lastRunTicks(); }
  uint16_t mixOfTick(uint32_t n) const { return history_.mixOfTick(n); }
  const Voice& voice(int track) const { return voices_[std::size_t((track - 1) & 3)]; }
  Voice& voice(int track) { return voices_[std::size_t((track - 1) & 3)]; }

 private:
  using TickRunner = uint32_t (Engine::*)(uint32_t);

  // The timer interrupt (timer_interrupt.cpp): the runner of a kind, for playing a song (its
  // ticks as port writes, or as tick values for a device model that takes them) or a preview.
  enum class Runs : uint8_t { SONG, SONG_TICK_VALUES, SONG_TICKS, SONG_TICKS_VALUES, PREVIEW };
  static TickRunner runnerFor(DeviceKind kind, Runs runs);
  template <DeviceKind K>
  static TickRunner sampledRunner(Runs runs);
  // A song's row ticks, and the stretches of mixed ticks between them: up to RUX's 50 Hz
  // effect tick's work, or up to the next tick of a song on its own ticks (OWN_TICKS).
  template <DeviceKind K, bool TICK_VALUES, bool OWN_TICKS>
  uint32_t runSampled(uint32_t count);
  template <DeviceKind K, bool TICK_VALUES>
  uint32_t effectTickStretch(uint32_t most);
  template <DeviceKind K, bool TICK_VALUES>
  uint32_t songTickStretch(uint32_t most);
  template <DeviceKind K, bool TICK_VALUES>
  void mixStretch(uint32_t count);
  template <DeviceKind K>
  void rowTick();
  uint32_t runMidi(uint32_t count);
  template <DeviceKind K>
  uint32_t runPreview(uint32_t count);
  uint32_t runMidiPreview(uint32_t count);

  // The row reading (sequencer.cpp).
  void processRow();
  void playFirstRow();
  void playEvent(int track, uint32_t& reading);
  // A, B, C, N6 and NE: what the event does to the song; false for any other effect.
  bool playSongEffect(int track, const NoteEvent& event);
  // The song ended at once on a track's move: the engine stops, the track falls silent.
  void endSong(Voice& voice);
  // A jump or break of the row before reached the song's end: playing stops now.
  bool endsAtThisRow();

  // Songs on their own ticks (song_ticks.cpp).
  void trackerFirstRow();
  void trackerRow();
  void trackerRowEnd();
  void trackerTick();

  // MIDI (midi_output.cpp).
  void midiRow();
  void midiEvent(int track);
  // A of a song on its own ticks on MIDI: the speed or bpm, and the row's length in the MIDI
  // timer's ticks.
  uint16_t midiRowOnItsTicks(uint8_t parameter);
  void midiNoteOn(Voice& voice, const SampleInfo& info, uint8_t note, uint8_t volume);
  // The note-on an event's note and volume make on the sample's MIDI channel; nothing for a
  // note without a MIDI note number.
  static std::optional<MidiNoteOn> midiNoteFor(const SampleInfo& info, uint8_t note, uint8_t volume);
  // An instrument holds a note until told: the voice's sounding note is switched off, unless
  // its channel has gone on to another track's note since.
  void releaseMidiNote(Voice& voice);

  // The preview (note_preview.cpp).
  // count ticks have run: notes whose time is up are silenced, the preview ends with the last.
  void countDownPreview(uint32_t count);
  // A track's preview note stopped (a MIDI note switched off); silencing the last one ends the
  // preview.
  void releasePreviewNote(int index);
  void silencePreviewNote(int index);

  std::mutex mutex_;
  const MemoryArena& arena_;
  // The arena's store as it was when the current runTicks or engineStart began: a load moves a
  // new store into the arena, so it is taken afresh on every entry.
  const uint8_t* store_ = nullptr;
  SampleTable samples_{};
  DeviceOutput output_;
  PlayClock clock_;
  SongPosition song_;
  std::array<Voice, 4> voices_{};
  TrackEffects effects_{steps, samples_};
  TrackerClock trackerClock_;
  TrackerEffects tracker_{steps, samples_, trackerClock_, song_};
  bool ticking_ = false;  // the song plays on its own ticks (not on MIDI, which has its rows)
  NotePreview preview_;
  MixHistory history_;
  TickRunner runner_ = nullptr;
  TickRunner previewRunner_ = nullptr;
  std::atomic<bool> playing_{false};
};

}  // namespace rux
