#pragma once
// The mix as it was played, for the scope and the level meters: the engine runs a whole sound
// buffer's ticks at once, long before the last of them is heard, so the mix of each tick is
// kept while the scope asks for it (playing without the scope costs nothing more), and the
// ticks run are counted so that the screen can tell which of them sounds now.
#include <algorithm>
#include <array>
#include <cstdint>

namespace rux {

// Ticks mixed in one stretch: few enough for the writes of a stretch to fit the port bus.
inline constexpr uint32_t MIX_STRETCH = 1024;
// How many of the latest ticks' mix values are kept for the scope (a power of two).
inline constexpr uint32_t MIX_HISTORY = 8192;

class MixHistory {
 public:
  // A start: no tick run yet, the mix kept (when it is) from the first tick on.
  void start(uint8_t scopeStep) {
    scopeStep_ = scopeStep;
    ticksRun_ = 0;
    lastRun_ = 0;
    keptFrom_ = 1;
  }
  void keep(bool on) {
    if (on && !keep_) keptFrom_ = ticksRun_ + 1;
    keep_ = on;
  }
  bool kept() const { return keep_; }

  // A stretch of count ticks (at most MIX_STRETCH) is mixed into stretch(), its last mix
  // last; stretch() goes straight on from the first tick's place, what runs past the end of
  // the history moves to its front afterwards.
  uint16_t* stretch() { return history_.data() + ((ticksRun_ + 1) & (MIX_HISTORY - 1)); }
  void endStretch(uint32_t count, uint16_t last, bool keptMix) {
    if (keptMix) {
      const uint32_t first = (ticksRun_ + 1) & (MIX_HISTORY - 1);
      if (first + count > MIX_HISTORY)
        std::copy(history_.begin() + MIX_HISTORY, history_.begin() + first + count, history_.begin());
    }
    ticksRun_ += count;
    lastMix_ = last;
  }
  // A tick that mixes nothing new (a row tick, MIDI) holds the last mix.
  void holdMix() { history_[++ticksRun_ & (MIX_HISTORY - 1)] = lastMix_; }
  void setLastRun(uint32_t ticks) { lastRun_ = ticks; }

  uint16_t lastMix() const { return lastMix_; }
  uint8_t scopeStep() const { return scopeStep_; }
  // The number of the newest tick run since the start (the first is 1).
  uint32_t ticksRun() const { return ticksRun_; }
  // How many ticks the last run ran: a sound device asks for its next buffer while it plays
  // the one before.
  uint32_t lastRunTicks() const { return lastRun_; }
  // While the mix is kept: the mix of tick n when it is one of the last MIX_HISTORY ticks run
  // since; lastMix for any other tick, and whenever the mix is not kept.
  uint16_t mixOfTick(uint32_t n) const {
    const bool isKept = keep_ && n >= keptFrom_ && n <= ticksRun_ && ticksRun_ - n < MIX_HISTORY;
    return isKept ? history_[n & (MIX_HISTORY - 1)] : lastMix_;
  }

 private:
  uint16_t lastMix_ = 512;
  uint32_t ticksRun_ = 0;
  uint32_t lastRun_ = 0;
  bool keep_ = false;
  uint32_t keptFrom_ = 1;
  uint8_t scopeStep_ = 1;
  // Room for one stretch past the end: a stretch is written in one run.
  std::array<uint16_t, MIX_HISTORY + MIX_STRETCH> history_{};
};

}  // namespace rux
