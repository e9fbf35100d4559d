#pragma once
// The effects of a song on its own ticks, as ProTracker plays them tick by tick (and Scream
// Tracker 2's, for imported STMs): what each track's event does at its row's tick 0 and its
// commands do on the ticks after (engine/protracker_effects.cpp). Each track's state is its
// TrackerChannel, grouped by effect; what is heard goes to the track's voice.
#include <array>
#include <cstdint>

#include "engine/song_position.h"
#include "engine/song_ticks.h"
#include "engine/tables.h"
#include "engine/tracker_channel.h"
#include "engine/track_effects.h"
#include "engine/voice.h"

namespace rux {

class TrackerEffects {
 public:
  TrackerEffects(const StepTables& steps, const SampleTable& samples, TrackerClock& clock, SongPosition& song)
      : steps_(steps), samples_(samples), clock_(clock), song_(song) {}

  // The song's timing and tuning (effective at the next start).
  void setSongTicks(const SongTicks& ticks) { ticks_ = ticks; }
  const SongTicks& songTicks() const { return ticks_; }
  // The song starts: every channel as new, the LED filter off.
  void start();
  // Effect N0x: ProTracker's E0x, the Amiga's "LED" filter (on by N00, off by N01), for an
  // output that models it.
  bool ledFilter() const { return ledFilter_; }

  // ---- the row (tick 0)
  void startRow() { jumpTo_ = breakTo_ = -1; }
  void playEvent(int track, Voice& voice, const NoteEvent& event);
  // The row's B and C, once all of its commands are read: the position of the last B (-1:
  // none), the row of the last C after it (-1: none).
  int jumpTo() const { return jumpTo_; }
  int breakTo() const { return breakTo_; }

  // ---- ticks 1..
  void effectTick(int track, Voice& voice, uint32_t tick);

 private:
  void takeInstrument(int track, Voice& voice, uint8_t instrument, uint8_t volume);
  void setNotePeriod(int track, Voice& voice);
  void triggerNote(TrackerChannel& c, Voice& voice);
  void tonePortaTarget(TrackerChannel& c) const;
  void rowCommand(int track, Voice& voice);
  void extendedCommand(int track, Voice& voice, uint32_t tick);
  void portamento(TrackerChannel& c, int32_t change) const;
  void tonePortamento(TrackerChannel& c) const;
  void vibrato(TrackerChannel& c) const;
  void tremolo(TrackerChannel& c) const;
  void arpeggio(TrackerChannel& c, uint32_t tick) const;
  void volumeSlide(TrackerChannel& c) const;
  uint32_t notePeriod(uint8_t note, uint8_t finetune) const;
  void hear(const TrackerChannel& c, Voice& voice) const;

  const StepTables& steps_;
  const SampleTable& samples_;
  TrackerClock& clock_;
  SongPosition& song_;
  SongTicks ticks_;
  std::array<TrackerChannel, 4> channels_{};
  int jumpTo_ = -1;
  int breakTo_ = -1;
  bool ledFilter_ = false;
};

}  // namespace rux
