#pragma once
// What each sampled kind writes to its ports at every output tick, from the mix's left sum
// (tracks 1 and 2) and right sum (tracks 3 and 4), in the order the PC's hardware saw it, with
// a TICK_MARK after every tick (PortWriter); or, for a device model that takes them, only the
// values those writes carry (ValueWriter):
//   kind 0  the speaker: timer 2 gets the pending level (the last tick's mix, 0..63)
//   kind 1  one D/A converter: the four voices' sum / 4 to port 1
//   kind 2  the Sound Blaster's DSP: 0x10 (direct output), then the sum / 4, each once the DSP
//   kind 4    takes a byte
//   kind 3  two converters: left / 2 to port 1, right / 2 to port 2
//   kind 6  the FM chip: its total level register gets the sum / 16
#include <cstdint>

#include "engine/device_output.h"
#include "engine/tables.h"

namespace rux {

template <DeviceKind K>
class PortWriter {
 public:
  explicit PortWriter(DeviceOutput& output)
      : output_(output),
        bus_(output.bus()),
        port1_(output.port1()),
        port2_(output.port2()),
        pending_(output.pendingLevel()) {}

  void begin(uint32_t count) {
    // Every value of the Sound Blaster waits for the DSP, so its writes cannot be batched.
    if constexpr (!SOUND_BLASTER) bus_.reserve(count * (K == KIND_JDAC ? 2 : 3));
  }
  void tick(uint32_t left, uint32_t right) {
    const uint32_t sum = left + right;
    if constexpr (K == KIND_SPEAKER) {
      bus_.put(PORT_TIMER2, pending_);
      pending_ = SpeakerLevelTable[sum >> 2];
    } else if constexpr (K == KIND_JDAC) {
      bus_.put(port1_, uint8_t(sum >> 2));
    } else if constexpr (K == KIND_STEREO_JDAC) {
      bus_.put(port1_, uint8_t(left >> 1));
      bus_.put(port2_, uint8_t(right >> 1));
    } else if constexpr (K == KIND_FM) {
      bus_.put(port1_, FM_TOTAL_LEVEL);
      bus_.put(port2_, uint8_t(sum >> 4));
    } else if constexpr (SOUND_BLASTER) {
      output_.dspWrite(DSP_DIRECT_OUTPUT);
      output_.dspWrite(uint8_t(sum >> 2));
      bus_.endTick();
      return;
    }
    bus_.put(TICK_MARK, 0);
  }
  // The pending level is a local while the stretch runs: the bus's byte stores could alias it.
  void end() { output_.setPendingLevel(pending_); }

 private:
  static constexpr bool SOUND_BLASTER = K == KIND_SOUND_BLASTER || K == KIND_SOUND_BLASTER_386;

  DeviceOutput& output_;
  PortBus& bus_;
  uint16_t port1_;
  uint16_t port2_;
  uint8_t pending_;
};

// The values alone, a stretch at a time, for a model that makes its frames of them.
template <DeviceKind K>
class ValueWriter {
 public:
  explicit ValueWriter(DeviceOutput& output)
      : output_(output), next_(output.tickValues()), pending_(output.pendingLevel()) {}

  void begin(uint32_t) {}
  void tick(uint32_t left, uint32_t right) {
    const uint32_t sum = left + right;
    if constexpr (K == KIND_SPEAKER) {
      *next_++ = pending_;
      pending_ = SpeakerLevelTable[sum >> 2];
    } else if constexpr (K == KIND_STEREO_JDAC) {
      *next_++ = uint8_t(left >> 1);
      *next_++ = uint8_t(right >> 1);
    } else if constexpr (K == KIND_FM) {
      *next_++ = uint8_t(sum >> 4);
    } else {
      *next_++ = uint8_t(sum >> 2);
    }
  }
  void end() {
    output_.setPendingLevel(pending_);
    output_.deliverTickValues(next_);
  }

 private:
  DeviceOutput& output_;
  uint8_t* next_;
  uint8_t pending_;
};

}  // namespace rux
