/*
 * Measures pitch from the time between the first and last rising crossings of the mean.
 */
#include "tests/support/measured_pitch.h"

namespace rux::test {

double measuredPitch(std::span<const uint8_t> frames, uint32_t rate) {
  const std::size_t from = frames.size() / 10, to = frames.size() * 8 / 10;
  double mean = 0;
  for (std::size_t i = from; i < to; ++i) mean += frames[i];
  mean /= double(to - from);
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (!(frames[i - 1] < mean && frames[i] >= mean)) continue;
    // Linear interpolation: with a mean of 128, frames 120 and 136 cross halfway between them.
    const double at = double(i - 1) + (mean - frames[i - 1]) / double(frames[i] - frames[i - 1]);
    if (first < 0) first = at;
    last = at;
    ++crossings;
  }
  // Eleven crossings enclose ten periods; over 1000 frames at 8000 Hz that is 80 Hz.
  return crossings > 1 ? (crossings - 1) * double(rate) / (last - first) : 0;
}

}  // namespace rux::test
