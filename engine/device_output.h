#pragma once
// The output device as the engine drives it: the kind and its ports, the port bus the writes go
// through in the order the PC's hardware saw them, the devices' power-up and power-down, the
// PC's timer, the waits for a busy card, the search for a Sound Blaster, and the bytes and notes
// of the MIDI interfaces. What each kind writes at every output tick is its tick writer's
// (engine/device_writers.h).
#include <array>
#include <cstdint>

#include "engine/mix_history.h"
#include "engine/port_bus.h"
#include "platform/pc_devices.h"

namespace rux {

// The PC waited for a busy Sound Blaster or MIDI interface without limit; RUX reads the status
// port at most this many times, then skips the write, so a card that stops answering costs a
// few values instead of hanging playback.
inline constexpr int STATUS_READ_LIMIT = 256;

// A note-on message.
struct MidiNoteOn {
  uint8_t status;
  uint8_t note;
  uint8_t velocity;
};

// The last note-on sent on one MIDI channel. Each channel's entry starts as its own channel's
// note-on with note 64, so that the note-off sent before a channel's first note goes to that
// channel (not to an E4 sounding on channel 1).
struct LastNote {
  uint8_t status = 0x90;
  uint8_t note = 64;
};

class DeviceOutput {
 public:
  DeviceOutput();

  // Stores the kind (effective at the next start) and the ports (at once); the Sound Blaster
  // kinds add DSP_WRITE to port 1 (the DSP's write port).
  void select(DeviceKind kind, uint16_t port1, uint16_t port2);
  DeviceKind kind() const { return kind_; }
  uint16_t port1() const { return port1_; }
  uint16_t port2() const { return port2_; }
  PortBus& bus() { return bus_; }

  // A song or preview starts on the selected kind (kinds beyond the FM chip play on the
  // speaker), the speaker's pending level at its middle.
  void startPlaying();
  DeviceKind playingKind() const { return playingKind_; }
  // The speaker's level of the last tick mixed, which it is given at the next tick.
  uint8_t pendingLevel() const { return pendingLevel_; }
  void setPendingLevel(uint8_t level) { pendingLevel_ = level; }

  // Where a stretch's tick values go (for hardware that takes them: PortBus::takesTickValues),
  // and their handing over up to end.
  uint8_t* tickValues() { return tickValues_.data(); }
  void deliverTickValues(const uint8_t* end) {
    bus_.tickValues({tickValues_.data(), std::size_t(end - tickValues_.data())});
  }

  void powerUp();
  void powerDown();
  // Timer 0 at the divisor of playing, and back to the BIOS's 18.2 Hz.
  void programTimer(uint16_t divisor);
  void restoreTimer();

  // A byte to the DSP once it takes one (STATUS_READ_LIMIT reads at most); every sample of
  // the Sound Blaster kinds comes this way.
  void dspWrite(uint8_t value) {
    if (waitStatus(port1_, DSP_BUSY)) bus_.out(port1_, value);
  }
  // The base port (0x210..0x260) of the first Sound Blaster that answers a reset, or 0.
  uint16_t findSoundBlaster();

  // ---- MIDI (kind 5)
  // One byte to the MIDI interface: the MPU-401 (port 2 status bit 6, data to port 1) or the
  // Sound Blaster's MIDI port (0x38, then the byte, both to port 1).
  void midiSend(uint8_t byte);
  void midiNoteOff(uint8_t status, uint8_t note);
  void midiNoteOn(const MidiNoteOn& on);
  LastNote& lastNote(int channel) { return lastNotes_[std::size_t(channel & 15)]; }
  const LastNote& lastNote(int channel) const { return lastNotes_[std::size_t(channel & 15)]; }

 private:
  bool waitStatus(uint16_t port, uint8_t busyBit) {
    for (int i = 0; i < STATUS_READ_LIMIT; ++i)
      if ((bus_.in(port)&busyBit) == 0) return true;
    return false;
  }
  void fmWrite(uint8_t reg, uint8_t value);
  bool soundBlasterAnswers(uint16_t base);

  PortBus bus_;
  DeviceKind kind_ = KIND_SPEAKER;
  DeviceKind playingKind_ = KIND_SPEAKER;
  uint16_t port1_ = 0x42;
  uint16_t port2_ = 0;
  uint8_t pendingLevel_ = 32;
  std::array<LastNote, 16> lastNotes_{};
  std::array<uint8_t, 2 * MIX_STRETCH> tickValues_{};
};

}  // namespace rux
