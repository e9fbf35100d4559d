#pragma once
// The sound devices of the PC as the engine's port writes reach them, and the audio frames
// they make of those writes: AudioDevices in RUX. Rendering a song pulls the frames after
// each run of ticks.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/pc_devices.h"
#include "platform/port_hardware.h"

namespace rux {

class DeviceFrames : public PortHardware {
 public:
  // The kind and the two ports as the engine holds them, and the frame rate: the device in its
  // power-on state, no frames made yet.
  virtual void configure(DeviceKind kind, uint16_t port1, uint16_t port2, uint32_t pHertz) = 0;
  // Bytes per frame: 2 for the stereo converter pair, else 1.
  virtual int channels() const = 0;
  // Fills out (frames × channels bytes) with the frames made so far and, past them, with
  // the value the device holds now; returns how many frames came from the writes.
  virtual std::size_t pullFrames(std::span<uint8_t> out) = 0;
};

}  // namespace rux
