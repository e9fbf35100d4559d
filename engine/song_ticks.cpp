// Songs on their own ticks (imported MODs and STMs): the song's clock, and its rows as the row
// reading takes them, each event to the tracker effects on its row tick (tick 0), the row's
// moves once all four are read.
#include "engine/song_ticks.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scream_tracker.h"

namespace rux {

namespace {

constexpr uint8_t PROTRACKER_SPEED = 6;
constexpr uint8_t PROTRACKER_BPM = 125;

// Output ticks of one song tick at bpm, in 32.32: pHertz × 2.5 / bpm.
uint64_t tickLengthAt(uint16_t pHertz, uint8_t bpm) {
  return (uint64_t(pHertz) * 5 << 32) / (2 * uint64_t(std::max<uint8_t>(bpm, 1)));
}

}  // namespace

void TrackerClock::start(const SongTicks& ticks) {
  speed_ = ticks.speed ? ticks.speed : PROTRACKER_SPEED;
  bpm_ = ticks.bpm ? ticks.bpm : PROTRACKER_BPM;
  rowEndsAt_ = 0;
}

void TrackerClock::takeTiming(uint8_t p, bool screamTracker2) {
  if (screamTracker2) {
    if (p >> 4) speed_ = p >> 4, bpm_ = uint8_t(std::clamp(st2Bpm(p), 1, 255));
    return;
  }
  if (p != 0 && p < PROTRACKER_FIRST_BPM) speed_ = p;
  if (p >= PROTRACKER_FIRST_BPM) bpm_ = p;
}

uint32_t TrackerClock::timeRow(uint16_t pHertz, uint8_t bpmBefore) {
  ticksInRow_ = uint32_t(speed_) * (1 + patternDelay_);
  tickLength_ = tickLengthAt(pHertz, bpm_);
  const uint64_t carried = rowEndsAt_ & 0xFFFFFFFFu;
  tickAt_ = carried + tickLengthAt(pHertz, bpmBefore);
  rowEndsAt_ = tickAt_ + uint64_t(ticksInRow_ - 1) * tickLength_;
  // The row tick is the first output tick of tick 0.
  untilSongTick_ = std::max<uint32_t>(uint32_t(tickAt_ >> 32), 1) - 1;
  return std::max<uint32_t>(uint32_t(rowEndsAt_ >> 32), 1);
}

uint32_t TrackerClock::nextTick() {
  ++tickInRow_;
  const uint64_t next = tickAt_ + tickLength_;
  untilSongTick_ = uint32_t((next >> 32) - (tickAt_ >> 32));
  tickAt_ = next;
  return tickInRow_ % std::max<uint8_t>(speed_, 1);
}

void Engine::trackerFirstRow() {
  tracker_.start();
  song_.startReading();
  for (int t = 0; t < 4; ++t) {
    Voice& v = voices_[std::size_t(t)];
    if (v.state != VOICE_MUTED) v.state = VOICE_SILENT;
    v.rowEffects = 0;
    song_.startLoop(t);
    v.swap.pending = false;
    v.fineStep = 0;
  }
  trackerRow();
}

void Engine::trackerRow() {
  if (endsAtThisRow()) return;
  uint32_t reading = song_.takeRow();
  song_.startRowMoves();
  tracker_.startRow();
  trackerClock_.startRow();
  const uint8_t bpmBefore = trackerClock_.bpm();
  for (int t = 0; t < 4; ++t, reading += EVENT_BYTES) {
    Voice& v = voices_[std::size_t(t)];
    // A pattern end: the next pattern's first row is played at once.
    while (eventNote(store_ + reading) == NOTE_END) {
      if (!song_.mayMoveAgain() || !song_.advanceOrder()) {
        endSong(v);
        return;
      }
      reading = song_.takeRow();
    }
    const Paragraph row = Paragraph(reading / PARAGRAPH_BYTES);
    song_.setCurrentRow(row);
    if (t == 0) song_.notePlayedRow(row);
    tracker_.playEvent(t, v, NoteEvent::fromBytes(store_ + reading));
  }
  trackerRowEnd();
  clock_.countRow();
  clock_.setRowCountdown(trackerClock_.timeRow(tracker_.songTicks().pHertz, bpmBefore));
}

void Engine::trackerRowEnd() {
  // ProTracker moves on once the row's commands have all been read: to the position of the
  // last B (or the next one), at the row of the last C after it (B clears an earlier C's).
  const int jumpTo = tracker_.jumpTo(), breakTo = tracker_.breakTo();
  if (jumpTo < 0 && breakTo < 0) return;
  if (jumpTo > 0)
    song_.jumpToPosition(uint8_t(jumpTo), true);
  else
    song_.advanceOrder(true);
  if (!isPlaying() || song_.songEndsAtNextRow() || breakTo <= 0 || tracker_.songTicks().breaksToFirstRow) return;
  // The row asked for, if the pattern has it.
  Paragraph row = song_.nextRow();
  for (int i = 0; i <= breakTo; ++i, row = Paragraph(row + 1))
    if (eventNote(store_ + toLinear(row, 0)) == NOTE_END) return;
  song_.skipRows(breakTo);
}

void Engine::trackerTick() {
  const uint32_t tick = trackerClock_.nextTick();
  for (int t = 0; t < 4; ++t) tracker_.effectTick(t, voices_[std::size_t(t)], tick);
}

int st2Bpm(uint8_t tempo) {
  // ST2 mixed at 23863 Hz; each speed shortens its tick by its own step per unit of the low
  // nibble.
  static constexpr int MIXING_RATE = 23863;
  static constexpr std::array<int, 16> SLOWDOWN = {140, 50, 25, 15, 10, 7, 6, 4, 3, 3, 2, 2, 2, 2, 1, 1};
  const int ticksPerSecond = 50 - ((SLOWDOWN[tempo >> 4] * (tempo & 0x0F)) >> 4);
  const int samplesPerTick = MIXING_RATE / std::max(ticksPerSecond, 1);
  return std::max(1, (MIXING_RATE * 5 + samplesPerTick) / (samplesPerTick * 2));
}

}  // namespace rux
