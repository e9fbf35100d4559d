#pragma once
// The playback engine: the four voices, the engine's copies of the order list and the sample
// slots, the tempo table, the clock and the output device. The timer interrupt of the PC is
// runTicks: the audio callback (sampled kinds) or the timer thread (MIDI, or no audio
// device) calls it for the ticks that are due, holding the engine lock.
//
// Every port value goes through the PortBus in the order the PC's hardware saw it: the
// per-tick writes of the kind, then a TICK_MARK after every tick (a row tick has only the
// speaker's pending-level write before its mark), and the power-up and power-down writes at
// engineStart and engineStop.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "engine/effect_commands.h"
#include "engine/output_codes.h"
#include "engine/port_bus.h"
#include "engine/tables.h"
#include "model/arena.h"
#include "model/module.h"
#include "model/note_event.h"

namespace rux {

enum VoiceState : uint8_t { VOICE_SOUNDING = 0, VOICE_SILENT = 1, VOICE_MUTED = 2 };

struct Voice {
  uint16_t position = 0;
  Paragraph sampleBase = 0;
  uint8_t fraction = 0;
  uint8_t state = VOICE_SILENT;
  uint16_t end = 0;
  Step step = 0;
  uint8_t sampleNumber = 0;
  uint8_t meterLevel = 0;
  uint16_t loopStart = 0xFFFF;
  uint8_t volume = 64;
  uint8_t midiStatus = 0x90;
  uint8_t midiNote = 64;
  uint8_t slideDownCountdown = 0;
  uint8_t slideUpCountdown = 0;
  uint8_t slideDownPeriod = 0;
  uint8_t slideUpPeriod = 0;
  uint8_t portaDownSpeed = 0;
  uint8_t portaUpSpeed = 0;
  Step portaLowerLimit = 0;
  Step portaUpperLimit = 0;
  uint8_t vibratoDepth = 0;
  uint8_t vibratoSpeed = 0;
  uint8_t vibratoPosition = 0;
  uint8_t vibratoWaveform = VIBRATO_SINE;
  // What the running vibrato has added to the step since the step was last set, so that H on
  // the row after an H can take the pitch back to the note's before it starts again.
  int16_t vibratoOffset = 0;
  bool vibratoLastRow = false;  // this track's previous row had H
  bool vibratoCentred = false;  // held over rows, the vibrato swings around the note
  // The Amiga period the step stands for without the vibrato, in sixteenths (songs that move
  // the Amiga's periods).
  uint16_t period = 0;
  // Songs that move the Amiga's periods play the period's exact step: fineStep is what the 8.8
  // step lacks of it, in 256ths of its last bit, and fineFraction the position's matching
  // further bits. Both stay 0 in RUX's own songs.
  int8_t fineStep = 0;
  uint8_t fineFraction = 0;
  // The effects that last to the end of their row (L, M, N9, NC, ND), as ROW_* bits.
  uint8_t rowEffects = 0;
  uint8_t arpeggioParameter = 0;
  uint8_t arpeggioPhase = 0;  // 0 the note, 1 and 2 its two other notes
  std::array<Step, 3> arpeggioSteps{};
  uint8_t tremoloSpeed = 0;
  uint8_t tremoloDepth = 0;
  uint8_t tremoloPosition = 0;          // 0..63
  uint8_t tremoloBase = NORMAL_VOLUME;  // the volume the tremolo swings around
  uint8_t retriggerPeriod = 0;          // effect ticks between two restarts
  uint8_t retriggerCountdown = 0;
  uint8_t cutCountdown = 0;    // effect ticks until the volume goes to 0
  uint8_t delayCountdown = 0;  // effect ticks until the delayed note starts
  NoteEvent delayedNote;
  // Pattern loop (N6): the row N60 marked (the pattern's first row until then) and the
  // repeats still to play.
  Paragraph loopRow = 0;
  uint8_t loopCount = 0;
};

// Bits of Voice::rowEffects.
inline constexpr uint8_t ROW_ARPEGGIO = 1;
inline constexpr uint8_t ROW_TREMOLO = 2;
inline constexpr uint8_t ROW_RETRIGGER = 4;
inline constexpr uint8_t ROW_CUT = 8;
inline constexpr uint8_t ROW_DELAY = 16;

struct SampleInfo {
  Paragraph base = 0;
  uint16_t end = 0;
  uint16_t loopStart = 0xFFFF;
  uint8_t midiNote = 0;
  uint8_t midiFlags = 0;
};

// A note-on message.
struct MidiNoteOn {
  uint8_t status;
  uint8_t note;
  uint8_t velocity;
};

// The last note-on sent on one MIDI channel. Each channel's entry starts as its own channel's
// note-on with note 64, so that the note-off sent before a channel's first note goes to that
// channel (not to an E4 sounding on channel 1).
struct LastNote {
  uint8_t status = 0x90;
  uint8_t note = 64;
};

// Where the song stands: the order position after the playing one, the row read next, the
// repeats the tracks' pattern loops still have to play (4 bits a track) and the row lengths a
// pattern delay still adds to the row playing.
struct SongCursor {
  uint16_t nextOrder = 0;
  Paragraph nextRow = 0;
  uint16_t loops = 0;
  uint8_t rowRepeats = 0;
  bool operator==(const SongCursor&) const = default;
};

// Ticks mixed in one stretch: few enough for the writes of a stretch to fit the bus.
inline constexpr uint32_t MIX_STRETCH = 1024;
// How many of the latest ticks' mix values the engine keeps for the scope (a power of two).
inline constexpr uint32_t MIX_HISTORY = 8192;

// What a row tick played: an order position and a row of its pattern (counted from 0).
struct PlayedRow {
  uint16_t position = 0;
  uint16_t row = 0;
  bool operator==(const PlayedRow&) const = default;
};

// The PC waited for a busy Sound Blaster or MIDI interface without limit; RUX reads the status
// port at most this many times, then skips the write, so a card that stops answering costs a
// few values instead of hanging playback.
inline constexpr int STATUS_READ_LIMIT = 256;

// One row tick may move through many empty patterns; a song that does nothing but move (every
// position it reaches holds an empty pattern, repeat on) ends after this many moves instead of
// moving forever inside one tick.
inline constexpr int PATTERN_MOVE_LIMIT = 512;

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
  // Imported MODs and STMs move the Amiga's periods as their trackers do: E and F by their
  // parameter in quarter periods an effect tick, N1 and N2 by whole periods, and H swings
  // the period by depth × sine / 128 around the note, down first. RUX's own songs move its
  // steps.
  void setAmigaPeriods(bool on) { amigaPeriods_ = on; }
  void buildVolumeTables(uint8_t masterVolume) { rux::buildVolumeTables(volumes, masterVolume); }

  // ---- output device
  // Stores the kind (effective at the next engineStart) and the ports (at once); kinds 2
  // and 4 add 12 to port 1 (the DSP write port).
  void selectOutput(DeviceKind kind, uint16_t port1, uint16_t port2);
  DeviceKind deviceKind() const { return kind_; }
  uint16_t port1() const { return port1_; }
  uint16_t port2() const { return port2_; }
  // The base port (0x210..0x260) of the first Sound Blaster that answers a reset, or 0.
  uint16_t findSoundBlaster();
  PortBus& bus() { return bus_; }

  // ---- clock
  void engineStart(Paragraph startPattern, uint16_t rowLength, uint16_t timerDivisor, uint16_t clockDivisor,
                   uint16_t tickLength, uint8_t repeat, uint8_t scopeStep);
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
  uint32_t ticksToNextRow() const { return rowCountdown_ ? rowCountdown_ : 0x10000u; }
  // The divisor the timer runs at while playing (PIT_CLOCK / divisor ticks per second).
  uint16_t timerDivisor() const { return timerDivisor_; }
  // The BIOS time-of-day count the engine keeps running while it plays.
  uint32_t biosTickCount() const { return biosTicks_; }
  void setBiosTickCount(uint32_t ticks) { biosTicks_ = ticks; }

  // ---- what play control hands the engine
  void setOrderSegment(int position, Paragraph firstRow);
  // The editor inserted count rows at paragraph rowsAt while playing (a note typed on an
  // endRow, a block copy growing its destination), moving every later pattern from
  // laterPatterns on: the order table and the row read next follow the rows they point at.
  void followInsertedRows(Paragraph rowsAt, Paragraph laterPatterns, uint16_t count);
  // The editor put the patterns back as they were before or after an edit while playing
  // (undo, redo): the order table and the row read next go to where moved() says the
  // paragraph they point at lies now.
  void followMovedRows(const std::function<Paragraph(Paragraph)>& moved);
  void setTempoEntry(int parameter, uint16_t rowLength);
  void setSampleInfo(int slot, const SampleInfo& info);
  // Switched off: VOICE_MUTED, and on MIDI its note is switched off (a preview note on the
  // track is silenced too); switched on: VOICE_SILENT until the next note.
  void setTrackEnabled(int track, bool on);

  // ---- preview: notes typed while no song plays
  // The event's note heard on its own on track 1..4 for ticks ticks through the selected kind,
  // with the event's sample and volume but no effect, on voices of the preview's own: the
  // song's voices, position, clock and MIDI notes are not touched. A note already sounding on
  // the track gives way; a muted track (setTrackEnabled off) stays silent. Nothing happens
  // while a song plays. timerDivisor: the rate the ticks run at (as for engineStart).
  void previewNote(int track, const NoteEvent& event, uint32_t ticks, uint16_t timerDivisor);
  // Every preview note silenced (its MIDI note switched off) and the device powered down;
  // engineStart ends a preview first.
  void endPreview();
  // A preview note sounds; runTicks runs the preview's ticks.
  bool previewing() const { return previewing_; }

  // ---- MIDI (kind 5)
  // One byte to the MIDI interface: the MPU-401 (port 2 status bit 6, data to port 1) or the
  // Sound Blaster's MIDI port (0x38, then the byte, both to port 1).
  void midiSend(uint8_t byte);
  const LastNote& lastNote(int channel) const { return lastNotes_[channel & 15]; }

  // ---- readouts
  int playPosition() const;  // next order − 1
  int playRow() const;       // 1-based number of the row read next
  SongCursor songCursor() const;
  // The position and row the last row tick played (engineStart's first row at first): the row
  // track 1 read, after the pattern ends it passed (an empty pattern plays no row).
  PlayedRow lastPlayedRow() const { return lastPlayedRow_; }
  Paragraph orderSegment(int position) const { return position >= 0 && position <= 256 ? orderTable_[position] : 0; }
  uint16_t rowLength() const { return rowLength_; }
  uint8_t trackSample(int track) const { return voices_[(track - 1) & 3].sampleNumber; }
  // Output ticks and rows since the last take (then 0), in one exchange so that none is lost.
  uint32_t takeTickCount() { return tickCounter_.exchange(0); }
  uint32_t takeRowCount() { return rowCounter_.exchange(0); }
  uint16_t tickCounter() const { return uint16_t(tickCounter_.load()); }
  uint16_t lastMix() const { return lastMix_; }
  uint8_t scopeStep() const { return scopeStep_; }
  // ---- the mix as it was played, for the scope: the engine runs a whole sound buffer's
  // ticks at once, long before the last of them is heard. The mix is kept while the scope
  // asks for it, so that playing without the scope costs nothing more.
  void keepMixHistory(bool on);
  // The number of the newest tick runTicks ran since engineStart (the first is 1).
  uint32_t ticksRun() const { return ticksRun_; }
  // How many ticks the last runTicks ran: a sound device asks for its next buffer while it
  // plays the one before.
  uint32_t lastRunTicks() const { return lastRun_; }
  // While the mix is kept: the mix of tick n when it is one of the last MIX_HISTORY ticks run
  // since; lastMix for any other tick, and whenever the mix is not kept.
  uint16_t mixOfTick(uint32_t n) const {
    const bool kept = keepMix_ && n >= mixKeptFrom_ && n <= ticksRun_ && ticksRun_ - n < MIX_HISTORY;
    return kept ? mixHistory_[n & (MIX_HISTORY - 1)] : lastMix_;
  }
  const Voice& voice(int track) const { return voices_[(track - 1) & 3]; }
  Voice& voice(int track) { return voices_[(track - 1) & 3]; }

 private:
  using TickRunner = uint32_t (Engine::*)(uint32_t);
  template <DeviceKind K>
  uint32_t runSampled(uint32_t count);
  template <DeviceKind K, bool KEEP_MIX>
  void mixTicks(std::array<Voice, 4>& voices, uint32_t count);
  template <DeviceKind K>
  uint32_t mixTick();
  template <DeviceKind K>
  void rowTick();
  uint32_t runMidi(uint32_t count);
  // The runner of a kind: for playing a song, or for a preview.
  static TickRunner runnerFor(DeviceKind kind, bool preview = false);
  template <DeviceKind K>
  static TickRunner sampledRunner(bool preview);

  // Preview.
  template <DeviceKind K>
  uint32_t runPreview(uint32_t count);
  uint32_t runMidiPreview(uint32_t count);
  // The ticks until the first sounding preview note ends.
  uint32_t previewTicksLeft() const;
  // count ticks have run: notes whose time is up are silenced, the preview ends with the last.
  void countDownPreview(uint32_t count);
  // A track's preview note stopped (a MIDI note switched off); silencing the last one ends the
  // preview.
  void releasePreviewNote(int index);
  void silencePreviewNote(int index);

  // Clock.
  void clockSteps(uint32_t count);
  void countTicks(uint32_t count) { tickCounter_.fetch_add(count, std::memory_order_relaxed); }
  // A tick that mixes nothing new (a row tick, MIDI) holds the last mix.
  void recordHeldMix() { mixHistory_[++ticksRun_ & (MIX_HISTORY - 1)] = lastMix_; }

  // Sequencer.
  void processRow();
  void playFirstRow();
  void playEvent(int track, uint32_t& reading);
  // The parts of playEvent: the reset before a note's effect, the note's start, the event's
  // volume.
  void resetForNote(Voice& voice);
  void startNote(Voice& voice, const NoteEvent& event, uint16_t offset);
  void applyEventVolume(Voice& voice);
  // Track 1 reads the row at paragraph row of the pattern playing now.
  void notePlayedRow(Paragraph row);
  // Effect C and the pattern end: on to the pattern at next order.
  void advanceOrder(Voice& voice, bool fromEffect = false);
  // Effect B: on to the pattern at an order position.
  void jumpToPosition(Voice& voice, uint8_t position, bool fromEffect = false);
  // Playing goes on at firstRow; 0 is the song's end: start over with repeat, else stop, at
  // once or (for a jump or break, whose row still plays) at the next row tick.
  void continueAt(Voice& voice, Paragraph firstRow, bool fromEffect = false);
  void endSong(Voice& voice);

  // Effects.
  void runEffect(Voice& voice, uint8_t effect, uint8_t parameter, uint8_t note, bool reset);
  void runExtended(Voice& voice, uint8_t command, uint8_t value);
  void startVolumeSlide(Voice& voice, uint8_t parameter);
  void aimTonePortamento(Voice& voice, uint8_t note);
  void loopPattern(Voice& voice, uint8_t count);
  void centreVibrato(Voice& voice);
  // Row-scoped effects: the row's L and M start once its note and volume are applied; at the
  // next row of the track they end (arpeggio and tremolo give the note back its own step and
  // volume).
  void startRowEffects(Voice& voice);
  // The effect ticks run on without regard to rows: when the first after a row comes within
  // half a tick, it counts as the row's own first tick (the one the row starts on), so that
  // the row's ticks fall as near as they can to where a tracker's fall.
  bool effectTickComesSoon() const { return effectCountdown_ < effectTickLength_ / 2; }
  static void endRowEffects(Voice& voice);
  void rowEffectStep(Voice& voice);
  void effectTick(uint32_t countdown);
  // True when no voice has a slide, portamento or vibrato that an effect tick would move.
  bool effectsIdle() const;
  static void volumeSlideStep(Voice& voice);
  void portamentoStep(Voice& voice);
  void vibratoStep(Voice& voice);
  void amigaPortamentoStep(Voice& voice);
  void amigaVibratoStep(Voice& voice);
  // The step of an Amiga period in sixteenths, and the period of a step.
  Step stepOfPeriod(uint32_t period) const;
  // What the nearest 8.8 step of a period lacks of its exact step (Voice::fineStep).
  int8_t fineStepOfPeriod(uint32_t period) const;
  uint16_t periodOfStep(Step step) const;
  void movePeriod(Voice& voice, int32_t change);

  // Output devices.
  void powerUp();
  void powerDown();
  void programTimer(uint16_t divisor);
  void restoreTimer();
  bool waitStatus(uint16_t port, uint8_t busyBit);
  void dspWrite(uint8_t value);
  void fmWrite(uint8_t reg, uint8_t value);
  bool soundBlasterAnswers(uint16_t base);

  // MIDI.
  void midiRow();
  void midiEvent(int track);
  void midiNoteOn(Voice& voice, const SampleInfo& info, uint8_t note, uint8_t volume);
  // The note-on an event's note and volume make on the sample's MIDI channel; nothing for a
  // note without a MIDI note number.
  static std::optional<MidiNoteOn> midiNoteFor(const SampleInfo& info, uint8_t note, uint8_t volume);
  void midiNoteOff(uint8_t status, uint8_t note);
  // An instrument holds a note until told: the voice's sounding note is switched off, unless
  // its channel has gone on to another track's note since.
  void releaseMidiNote(Voice& voice);

  uint8_t sampleByte(const Voice& voice) const { return store_[toLinear(voice.sampleBase, 0) + voice.position]; }

  std::mutex mutex_;
  const MemoryArena& arena_;
  // The arena's store as it was when the current runTicks or engineStart began: a load moves a
  // new store into the arena, so it is taken afresh on every entry.
  const uint8_t* store_ = nullptr;
  PortBus bus_;
  TickRunner runner_ = nullptr;
  std::atomic<bool> playing_{false};
  DeviceKind kind_ = KIND_SPEAKER;
  DeviceKind playingKind_ = KIND_SPEAKER;
  uint16_t port1_ = 0x42;
  uint16_t port2_ = 0;
  uint8_t repeat_ = 0;
  uint16_t timerDivisor_ = 0;
  uint16_t clockDivisor_ = 0;
  uint16_t clockCountdown_ = 0;
  uint32_t biosTicks_ = 0;
  uint16_t rowLength_ = 0;
  uint16_t rowCountdown_ = 0;
  uint16_t effectTickLength_ = 0;
  uint16_t effectCountdown_ = 0;
  std::atomic<uint32_t> tickCounter_{0};
  std::atomic<uint32_t> rowCounter_{0};
  uint16_t lastMix_ = 512;
  uint32_t ticksRun_ = 0;
  uint32_t lastRun_ = 0;
  bool keepMix_ = false;
  bool amigaPeriods_ = false;
  uint32_t mixKeptFrom_ = 1;
  // Room for one stretch past the end: a stretch is written in one run (see mixTicks).
  std::array<uint16_t, MIX_HISTORY + MIX_STRETCH> mixHistory_{};
  uint8_t scopeStep_ = 1;
  uint8_t pendingLevel_ = 32;

  // Song position and row state.
  uint16_t nextOrder_ = 2;
  Paragraph nextRow_ = 0;
  uint8_t tonePortaRequest_ = 0;
  uint16_t startOffset_ = 0;
  uint8_t savedPortaDown_ = 0;
  uint8_t savedPortaUp_ = 0;
  uint8_t savedVibratoDepth_ = 0;
  uint8_t savedVibratoSpeed_ = 0;
  uint8_t eventVolume_ = 64;
  int patternMoves_ = 0;
  Paragraph currentRow_ = 0;        // the row whose events are being applied
  uint8_t rowRepeats_ = 0;          // pattern delay (NE): row ticks the row still lasts
  bool songEndsAtNextRow_ = false;  // a jump or break of this row reached the song's end
  PlayedRow lastPlayedRow_{};

  std::array<Voice, 4> voices_{};
  // A preview's own voices and the ticks each note has left.
  bool previewing_ = false;
  TickRunner previewRunner_ = nullptr;
  std::array<Voice, 4> previewVoices_{};
  std::array<uint32_t, 4> previewTicks_{};
  std::array<Paragraph, 257> orderTable_{};
  std::array<uint16_t, 256> tempoTable_{};
  std::array<SampleInfo, 32> sampleInfo_{};
  std::array<LastNote, 16> lastNotes_{};
};

}  // namespace rux
