#include "setup/ihertz_change.h"

#include <algorithm>

#include "files/sample_rate.h"
#include "model/arena_layout.h"

namespace rux {

namespace {

// Loop points follow the data; one scaled past 16 bits (a loop end meaning "to the end")
// becomes the end of the sample.
void scaleLoop(SampleSlot& slot, uint16_t oldRate, uint16_t newRate) {
  fitLoopToSample(slot, scaledLoopPoint(slot.loopStart, oldRate, newRate),
                  scaledLoopPoint(slot.loopEnd, oldRate, newRate), false);
}

bool anySampleTooLong(const Module& module, uint16_t oldRate, uint16_t newRate) {
  return std::any_of(module.samples.begin(), module.samples.end(), [&](const SampleSlot& slot) {
    return double(newRate) / oldRate * slot.length > MAX_GROWN_LENGTH;
  });
}

// A slot's length after growing: samples of 2 bytes or less are too short to resample.
uint32_t grownLength(const SampleSlot& slot, uint16_t oldRate, uint16_t newRate) {
  return slot.length > 2 ? resampledLength(slot.length, oldRate, newRate) : slot.length;
}

// The paragraph where the lowest grown block starts, packed from arenaTop − 1 downward;
// negative when they would not even fit into the arena.
int32_t grownBottom(const Module& module, uint16_t oldRate, uint16_t newRate) {
  int32_t running = int32_t(module.arena.top()) - 1;
  for (const SampleSlot& slot : module.samples)
    running -= int32_t(blockParagraphsFor(grownLength(slot, oldRate, newRate)));
  return running;
}

void shrinkAll(Module& module, uint16_t oldRate, uint16_t newRate) {
  int32_t running = int32_t(module.arena.top()) - 1;
  for (SampleSlot& slot : module.samples) {
    scaleLoop(slot, oldRate, newRate);
    if (slot.length > 2)
      slot.length = uint16_t(resampleInPlace(module.arena, slot.dataLinear(), slot.length, oldRate, newRate));
    running -= int32_t(blockParagraphsFor(slot.length));
    // Shrinking never moves a block down: one that already lies at or above its place stays.
    if (slot.segment < running) moveSampleBlock(module.arena, slot, Paragraph(running));
  }
}

// Brings every block up against the one above it (the top block against arenaTop). Sample
// loading leaves a paragraph between blocks; without this a grown block could land on data
// of the block above that has not been moved yet.
void packToTop(Module& module) {
  uint32_t running = module.arena.top();
  for (SampleSlot& slot : module.samples) {
    running -= blockParagraphsFor(slot.length);
    if (slot.segment < running) moveSampleBlock(module.arena, slot, Paragraph(running));
    running = std::min<uint32_t>(running, slot.segment);
  }
}

void growAll(Module& module, uint16_t oldRate, uint16_t newRate, int32_t bottom) {
  packToTop(module);
  // From the lowest block up: each one moves down into room that no unmoved block holds.
  // Short samples move too, so that no block is left where a grown one now lies.
  Paragraph running = Paragraph(bottom);
  for (int s = SAMPLE_SLOTS - 1; s >= 0; --s) {
    SampleSlot& slot = module.samples[s];
    moveSampleBlock(module.arena, slot, running);
    if (slot.length > 2) {
      scaleLoop(slot, oldRate, newRate);
      slot.length = uint16_t(resampleInPlace(module.arena, slot.dataLinear(), slot.length, oldRate, newRate));
    }
    running = Paragraph(running + blockParagraphsFor(slot.length));
  }
}

}  // namespace

IHertzChange changeIHertz(Module& module, uint16_t oldRate, uint16_t newRate) {
  if (newRate == oldRate) return IHertzChange::UNCHANGED;
  if (oldRate == 0) return IHertzChange::CHANGED;  // no ratio to resample by: the data stays
  if (anySampleTooLong(module, oldRate, newRate)) return IHertzChange::TOO_BIG;
  if (newRate < oldRate) {
    shrinkAll(module, oldRate, newRate);
    return IHertzChange::CHANGED;
  }
  int32_t bottom = grownBottom(module, oldRate, newRate);
  // The grown blocks must leave the spare paragraph after the patterns free.
  if (roomAbovePatterns(module, bottom) < 0) return IHertzChange::TOO_BIG;
  growAll(module, oldRate, newRate, bottom);
  return IHertzChange::CHANGED;
}

}  // namespace rux
