#pragma once
// Changing IHertz, the rate every sample is held at: each sample in the arena is resampled
// in place to the new rate, its loop points scaled with it, and the sample blocks packed
// again below the top of the arena.
#include <cstdint>

#include "model/module.h"

namespace rux {

enum class IHertzChange {
  UNCHANGED,  // the new rate equals the old one
  CHANGED,    // every sample is now held at the new rate
  TOO_BIG,    // a sample would pass MAX_GROWN_LENGTH, or the samples would reach the patterns
};

// Resamples every slot from oldRate to newRate. TOO_BIG leaves the module untouched. The
// caller refuses while music plays, stores the new rate and publishes the sample table.
IHertzChange changeIHertz(Module& module, uint16_t oldRate, uint16_t newRate);

}  // namespace rux
