// Songs on their own ticks (imported MODs): the song's clock and its rows. A row lasts speed
// ticks (times 1 + a pattern delay), each 2.5 / bpm seconds; where each tick starts is kept in
// output ticks with 32 bits of fraction, and the fraction left at a row's end is carried into
// the next, so that no rounding adds up over a song. A row is read on its row tick, which is
// its tick 0 (engine/protracker_effects.cpp); the other ticks fall between output ticks, and
// their effect work is done for all four tracks there before the next output tick is mixed.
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

void Engine::startSongTicks() {
  speed_ = songTicks_.speed ? songTicks_.speed : PROTRACKER_SPEED;
  bpm_ = songTicks_.bpm ? songTicks_.bpm : PROTRACKER_BPM;
}

void Engine::trackerFirstRow() {
  ledFilter_ = false;
  rowEndsAt_ = 0;
  songEndsAtNextRow_ = false;
  rowRepeats_ = 0;
  for (int t = 0; t < 4; ++t) {
    Voice& v = voices_[t];
    if (v.state != VOICE_MUTED) v.state = VOICE_SILENT;
    v.rowEffects = 0;
    v.loopRow = orderTable_[1];
    v.loopCount = 0;
    v.swapPending = false;
    v.fineStep = 0;
    channels_[t] = TrackerChannel{};
  }
  trackerRow();
}

void Engine::trackerRow() {
  if (endsAtThisRow()) return;
  uint32_t reading = toLinear(nextRow_, 0);
  nextRow_ = Paragraph(nextRow_ + 1);
  patternMoves_ = 0;
  jumpTo_ = breakTo_ = -1;
  patternDelay_ = 0;
  tickInRow_ = 0;
  const uint8_t bpmBefore = bpm_;
  for (int t = 0; t < 4; ++t, reading += EVENT_BYTES) {
    // A pattern end: the next pattern's first row is played at once.
    while (eventNote(store_ + reading) == NOTE_END) {
      if (++patternMoves_ > PATTERN_MOVE_LIMIT) {
        endSong(voices_[t]);
        return;
      }
      advanceOrder(voices_[t]);
      if (!isPlaying()) return;
      reading = toLinear(nextRow_, 0);
      nextRow_ = Paragraph(nextRow_ + 1);
    }
    currentRow_ = Paragraph(reading / PARAGRAPH_BYTES);
    if (t == 0) notePlayedRow(currentRow_);
    trackerEvent(t, NoteEvent::fromBytes(store_ + reading));
  }
  trackerRowEnd();
  rowCounter_.fetch_add(1, std::memory_order_relaxed);
  timeRow(bpmBefore);
}

void Engine::trackerRowEnd() {
  // ProTracker moves on once the row's commands have all been read: to the position of the
  // last B (or the next one), at the row of the last C after it (B clears an earlier C's).
  if (jumpTo_ < 0 && breakTo_ < 0) return;
  Voice& v = voices_[3];
  if (jumpTo_ > 0)
    jumpToPosition(v, uint8_t(jumpTo_), true);
  else
    advanceOrder(v, true);
  if (!isPlaying() || songEndsAtNextRow_ || breakTo_ <= 0 || songTicks_.breaksToFirstRow) return;
  // The row asked for, if the pattern has it.
  Paragraph row = nextRow_;
  for (int i = 0; i <= breakTo_; ++i, row = Paragraph(row + 1))
    if (eventNote(store_ + toLinear(row, 0)) == NOTE_END) return;
  nextRow_ = Paragraph(nextRow_ + breakTo_);
}

void Engine::timeRow(uint8_t bpmBefore) {
  // The row's first tick keeps the bpm it started with: ProTracker's timer takes a new bpm
  // from the next tick on.
  ticksInRow_ = uint32_t(speed_) * (1 + patternDelay_);
  tickLength_ = tickLengthAt(songTicks_.pHertz, bpm_);
  const uint64_t carried = rowEndsAt_ & 0xFFFFFFFFu;
  tickAt_ = carried + tickLengthAt(songTicks_.pHertz, bpmBefore);
  rowEndsAt_ = tickAt_ + uint64_t(ticksInRow_ - 1) * tickLength_;
  rowCountdown_ = std::max<uint32_t>(uint32_t(rowEndsAt_ >> 32), 1);
  // The row tick is the first output tick of tick 0.
  untilSongTick_ = std::max<uint32_t>(uint32_t(tickAt_ >> 32), 1) - 1;
}

void Engine::trackerTick() {
  ++tickInRow_;
  const uint32_t tick = tickInRow_ % std::max<uint8_t>(speed_, 1);
  for (int t = 0; t < 4; ++t) trackerEffectTick(t, tick);
  const uint64_t next = tickAt_ + tickLength_;
  untilSongTick_ = uint32_t((next >> 32) - (tickAt_ >> 32));
  tickAt_ = next;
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
