#pragma once
// Play control: the play commands (play song, pattern, repeat, scope, stop), the checks and
// messages before a start, the engine's tables prepared from the song, and what the status
// area reads while a song plays. It runs on the editor's thread and takes the engine lock
// around everything the playing engine also touches; it never holds the lock while it waits.
//
// What it needs from the rest of RUX comes through small interfaces: the edit cursor (the
// editor), the MIDI port (midi/), the real-time drive of the engine (the audio device or the
// timer thread) and the scope screen.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/song_setup.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "model/user_dialog.h"

namespace rux {

class EditCursor {
 public:
  virtual ~EditCursor() = default;
  virtual void hideEditCursor() = 0;
  virtual void showEditCursor() = 0;
};

// The MIDI port outside playback (midi/ implements it).
class MidiControl {
 public:
  virtual ~MidiControl() = default;
  // midiReady: the interface answered in this run.
  virtual bool midiReady() const = 0;
  // Initialises the interface unless it is ready; returns whether it now is.
  virtual bool makeMidiReady() = 0;
  virtual void sendByte(uint8_t byte) = 0;
  virtual void flushInput() = 0;
  // The sample dump to the Akai sampler; true when the sampler took every marked sample.
  virtual bool akaiDump(const Module& module, uint16_t iHertz, bool playOnly, UserDialog& dialog) = 0;
};

// What runs the engine in real time: the sound card's callback, or a timer thread.
class PlaybackDriver {
 public:
  virtual ~PlaybackDriver() = default;
  // Before the checks of a start: readies the output for the selected kind (an audio device
  // opened for the sampled kinds, so that a Sound Blaster is there to answer).
  virtual void prepare() = 0;
  // engineStart has begun playing: ticks run in real time from now.
  virtual void run() = 0;
  // Playing has ended or never began: no more ticks, and the output left clean. Called without
  // the engine lock. A preview uses the driver in the same way: prepare when its output
  // opens, run for every note (ticks may have stopped after the last), halt when it closes.
  virtual void halt() = 0;
};

// The screen side of Play scope.
class ScopeView {
 public:
  virtual ~ScopeView() = default;
  // Hides the mouse pointer (or restores the cursor without a mouse).
  virtual void enterScope() = 0;
  // Shows the scope until the song ends or a key is pressed.
  virtual void runScope() = 0;
  // Back to the editor's 50-line screen, the pointer and the repaint mask.
  virtual void leaveScope() = 0;
};

// How startPlay ended. Every refusal has shown its message.
enum class PlayStart : uint8_t {
  PLAYING,
  EMPTY_SONG,  // the first order position is empty: nothing starts, nothing is said
  DESQVIEW,
  MPU_SILENT,
  SB_MIDI_SILENT,
  AKAI_SILENT,
  SB_SILENT,
};
// The exit code of play-only mode for a refusal (EXIT_OK when playing or empty).
int playOnlyExitCode(PlayStart outcome);

// What the status area shows while a song plays, read in one go under the engine lock.
struct PlayReadouts {
  bool playing = false;
  int position = 1;
  int row = 1;
  std::array<uint8_t, 4> trackSamples{};
  uint32_t elapsedTicks = 0;  // totals since the start
  uint32_t rowsPlayed = 0;
  uint32_t seconds = 0;
};

struct PlayControlParts {
  Module& module;
  Engine& engine;
  const ConfigBlock& config;
  EditorState& editor;
  UserDialog& dialog;
  EditCursor& cursor;
  MidiControl& midi;
  PlaybackDriver& driver;
};

class PlayControl {
 public:
  explicit PlayControl(const PlayControlParts& parts) : p_(parts) {}

  // Play song (0, 0), play pattern (0, first row of the current pattern), play repeat (1, 0);
  // from a place of the song (or of the pattern, at position 1), with the clock and the bar
  // counter at that row's time as if the song had played to it.
  PlayStart startPlay(uint8_t repeat, Paragraph startPattern, std::optional<SongPlace> from = std::nullopt);
  // Play pattern: the pattern once, by itself, from a row; the status, Trace and Stop follow it.
  PlayStart playPattern(int pattern, uint16_t row = 0);
  // Stops and moves the editor to where playing stopped.
  void stopPlay();
  void playScope(ScopeView& view);
  // The main loop calls this while it waits: once the song has ended by itself, the sound
  // device is let go, so that RUX idles at no cost.
  void noticeEnd();

  // A note typed while no song plays (the editor's previewTypedNote): the event heard once
  // on track 1..4 through the chosen output, with its sample and volume, for a row at the
  // song's tempo or until the next note on the track; MIDI outputs send its note-on and its
  // note-off. The output opens at the first preview and stays open until closeIdlePreview
  // finds PREVIEW_HOLD without one. Starting or stopping a song ends a preview.
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds PREVIEW_HOLD{2000};
  void previewNote(int track, const NoteEvent& event, Clock::time_point now);
  // The input wait's look at the preview's output: closed once PREVIEW_HOLD has passed since
  // a preview last sounded. Returns how long the wait may block before it looks again
  // (nothing when no preview output is open, so the idle editor has nothing to wake for).
  std::optional<std::chrono::milliseconds> closeIdlePreview(Clock::time_point now);

  void setTrackEnabled(int track, bool on);
  void sendSampleTable();
  void rescaleSamples();
  // Adds the ticks and rows counted since the last call into the editor's totals.
  PlayReadouts readouts();

  bool isPlaying() const { return p_.engine.isPlaying(); }

 private:
  PlayStart refuse(PlayStart outcome, const char* text);
  PlayStart startMidi(uint8_t repeat, Paragraph startPattern, std::optional<SongPlace> from);
  PlayStart startSampled(uint8_t repeat, Paragraph startPattern, std::optional<SongPlace> from);
  void sendMidiSetup();
  // The song started (startSong); PLAYING unless the first order position was empty.
  PlayStart started(uint8_t repeat, Paragraph startPattern, std::optional<SongPlace> from);
  void placeCursor(int position, int row);
  void haltDriver();
  // The preview's notes silenced and its output closed.
  void stopPreview();

  // What a preview's output was opened for: a change (the Output, SB address or PHertz
  // dialog) opens it again.
  struct PreviewOutput {
    DeviceKind kind;
    uint16_t port1;
    uint16_t port2;
    uint16_t pHertz;
    bool operator==(const PreviewOutput&) const = default;
  };
  PreviewOutput previewOutput() const;

  PlayControlParts p_;
  bool driving_ = false;                      // the driver may be running: halt it when playing ends
  std::optional<PreviewOutput> previewOpen_;  // the driver is prepared for previews
  Clock::time_point previewHeard_{};          // when a preview was last seen sounding
};

}  // namespace rux
