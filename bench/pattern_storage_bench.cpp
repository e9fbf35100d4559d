// Growing a pattern in a nearly full arena: each note typed on an endRow moves every later
// pattern up by a row, so the worst keystroke moves almost the whole pattern storage.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/pattern_storage.h"

namespace {

void BM_GrowFirstPatternUnderFullArena(benchmark::State& state) {
  auto module = std::make_unique<rux::Module>();
  // Later patterns hold nearly all free memory: what a keystroke on pattern 1 moves.
  uint32_t later = uint32_t(module->freeParagraphs()) - 16;
  rux::insertRows(*module, 255, 0, later);
  for (auto _ : state) {
    rux::insertRows(*module, 1, module->patterns[1].rows + 1u, 1);
    rux::deleteRows(*module, 1, 0, 1);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * later * 16);
}
BENCHMARK(BM_GrowFirstPatternUnderFullArena)->Unit(benchmark::kMicrosecond);

}  // namespace
