#pragma once
// The pitch a rendered tone is heard at, for the tests that check what a song plays.
#include <cstdint>
#include <span>

namespace rux::test {

// The pitch of a tone in unsigned 8-bit frames at rate: rising crossings of the mean level,
// placed between frames, counted over the middle of the frames.
double measuredPitch(std::span<const uint8_t> frames, uint32_t rate);

}  // namespace rux::test
