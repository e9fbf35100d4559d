// The undo history on a full arena (1 MB: fifteen samples of 65534 bytes and sixteen patterns
// of 64 rows): the memory that 200 steps of typing hold, and 200 steps of Clear all (each after
// loading the song again); the time of the slowest undo, a Clear all's (every pattern and
// sample written back, the sample table handed to the engine); and what recording costs: a
// load of a full song, and a command that changed nothing (the comparison every key makes).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <memory>

#include "engine/engine.h"
#include "engine/sample_table.h"
#include "model/arena_layout.h"
#include "model/pattern_storage.h"
#include "model/undo_history.h"

namespace {

using namespace rux;

constexpr SongSettings SETTINGS{8448, false, false};
constexpr int FULL_SAMPLES = 15;
constexpr uint16_t LONGEST_SAMPLE = 65534;
constexpr int FULL_PATTERNS = 16;
constexpr uint32_t PATTERN_ROWS = 64;
constexpr double MB = 1024.0 * 1024.0;

// The song that fills the arena; seed makes every byte of it another song.
void fillArena(Module& m, uint8_t seed) {
  makeEmptyModule(m);
  for (int s = 0; s < FULL_SAMPLES; ++s) m.samples[s].length = LONGEST_SAMPLE;
  packSampleBlocks(m);
  for (int s = 0; s < FULL_SAMPLES; ++s) {
    auto data = m.arena.span(m.samples[s].dataLinear(), LONGEST_SAMPLE);
    for (uint32_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * (s + 3) + seed);
  }
  for (int p = 1; p <= FULL_PATTERNS; ++p) {
    insertRows(m, p, 0, PATTERN_ROWS);
    for (uint32_t r = 0; r < PATTERN_ROWS; ++r)
      m.setEvent(p, r, int(r % 4), NoteEvent::of({uint8_t(0x30 + (r + p + seed) % 12), uint8_t(p % 32), 64, 0, 0}));
  }
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

struct Counts {
  std::size_t heldAtStart = 0, held = 0, heap = 0, steps = 0;
};

// A history started on the song as it is, then count edits, each recorded as a step: what
// the steps hold, by the history's count and the allocator's.
template <typename Edit>
Counts measureSteps(Module& m, int count, Edit edit) {
  Counts c;
  std::size_t heapBefore = heapInUse();
  auto history = std::make_unique<UndoHistory>();
  history->start(m, SETTINGS);
  c.heldAtStart = history->heldBytes();
  for (int k = 0; k < count; ++k) {
    edit(k);
    history->record(m, SETTINGS, {}, {});
  }
  c.held = history->heldBytes();
  c.heap = heapInUse() - heapBefore;
  c.steps = history->steps();
  return c;
}

void report(benchmark::State& state, const Counts& c) {
  state.counters["steps"] = double(c.steps);
  state.counters["steps_MB"] = double(c.held - c.heldAtStart) / MB;  // what the steps add
  state.counters["history_MB"] = double(c.held) / MB;                // with the song's own state
  state.counters["heap_MB"] = double(c.heap) / MB;                   // the allocator's count of it all
}

// 200 keys typed over pattern 1's rows and tracks, each one step (each note another than the
// cell held).
void BM_TwoHundredTypingStepsOnAFullArena(benchmark::State& state) {
  auto m = std::make_unique<Module>();
  Counts c;
  for (auto _ : state) {
    fillArena(*m, 0);
    c = measureSteps(*m, 200, [&](int k) {
      m->setEvent(1, uint32_t(k % PATTERN_ROWS), k % 4, NoteEvent::of({uint8_t(0x60 + k % 12), 1, 64, 0, 0}));
    });
  }
  report(state, c);
}
BENCHMARK(BM_TwoHundredTypingStepsOnAFullArena)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200 notes typed down a fresh pattern, each one growing it (every later pattern moves).
void BM_TwoHundredGrowingStepsOnAFullArena(benchmark::State& state) {
  auto m = std::make_unique<Module>();
  Counts c;
  for (auto _ : state) {
    fillArena(*m, 0);
    // Room for the growth: one sample fewer.
    m->samples[FULL_SAMPLES - 1].length = 0;
    packSampleBlocks(*m);
    c = measureSteps(*m, 200, [&](int k) {
      m->setEvent(20, uint32_t(k), 0, NoteEvent::of({0x40, 1, 64, 0, 0}));
      insertRows(*m, 20, m->patterns[20].rows + 1u, 1);
    });
  }
  report(state, c);
}
BENCHMARK(BM_TwoHundredGrowingStepsOnAFullArena)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200 Clear alls, each after the full song was loaded again: 401 steps. With distinct songs
// (range 1) every load brings a megabyte no other state holds, and the limit takes over.
void BM_TwoHundredClearAllStepsOnAFullArena(benchmark::State& state) {
  const bool distinct = state.range(0) != 0;
  auto m = std::make_unique<Module>();
  Counts c;
  for (auto _ : state) {
    fillArena(*m, 0);
    // Even steps are Clear alls, odd ones the loads between them.
    c = measureSteps(*m, 401, [&](int k) {
      if (k % 2 == 0)
        makeEmptyModule(*m);
      else
        fillArena(*m, distinct ? uint8_t(k) : 0);
    });
  }
  report(state, c);
}
BENCHMARK(BM_TwoHundredClearAllStepsOnAFullArena)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The slowest undo: a Clear all of the full arena undone (every pattern and sample block
// written back) and redone, by turns, each with the sample table handed to the engine under
// its lock.
void BM_UndoAndRedoClearAllOfAFullArena(benchmark::State& state) {
  auto m = std::make_unique<Module>();
  fillArena(*m, 0);
  Engine engine(m->arena);
  UndoHistory history;
  history.start(*m, SETTINGS);
  makeEmptyModule(*m);
  history.record(*m, SETTINGS, {}, {});
  bool undo = true;
  for (auto _ : state) {
    std::lock_guard lock(engine.mutex());
    UndoHistory::Restored restored = undo ? history.undo(*m) : history.redo(*m);
    if (restored.parts.samples) sendSampleTable(*m, engine);
    benchmark::DoNotOptimize(restored);
    undo = !undo;
  }
}
BENCHMARK(BM_UndoAndRedoClearAllOfAFullArena)->Unit(benchmark::kMicrosecond);

// A Clear all of the full arena recorded: every part compared, the empty ones taken.
void BM_RecordClearAllOfAFullArena(benchmark::State& state) {
  auto m = std::make_unique<Module>();
  for (auto _ : state) {
    state.PauseTiming();
    fillArena(*m, 0);
    UndoHistory history;
    history.start(*m, SETTINGS);
    makeEmptyModule(*m);
    state.ResumeTiming();
    benchmark::DoNotOptimize(history.record(*m, SETTINGS, {}, {}));
  }
}
BENCHMARK(BM_RecordClearAllOfAFullArena)->Unit(benchmark::kMicrosecond);

// A load of a full song no earlier state holds, recorded: every byte compared, hashed and copied.
void BM_RecordLoadOfAFullArena(benchmark::State& state) {
  auto m = std::make_unique<Module>();
  UndoHistory history;
  history.start(*m, SETTINGS);
  uint8_t seed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fillArena(*m, ++seed);
    state.ResumeTiming();
    benchmark::DoNotOptimize(history.record(*m, SETTINGS, {}, {}));
  }
}
BENCHMARK(BM_RecordLoadOfAFullArena)->Unit(benchmark::kMicrosecond)->Iterations(100);

// A key that changed nothing (a cursor key) on the full arena: what every command costs.
void BM_RecordNothingChangedOnAFullArena(benchmark::State& state) {
  auto m = std::make_unique<Module>();
  fillArena(*m, 0);
  UndoHistory history;
  history.start(*m, SETTINGS);
  for (auto _ : state) benchmark::DoNotOptimize(history.record(*m, SETTINGS, {}, {}));
}
BENCHMARK(BM_RecordNothingChangedOnAFullArena)->Unit(benchmark::kMicrosecond);

}  // namespace
