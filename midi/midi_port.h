#pragma once
// RUX's MIDI interface as the editor uses it, outside playback: initialise it, send a byte,
// receive a byte with a time-out, throw away pending input, release it at exit. It drives an
// MPU-401 in UART mode (data 0x330, status and command 0x331) for the output codes 13 and 14,
// and the MIDI port of the Sound Blaster at sbPort for every other code, through the
// engine's port bus. Time-outs count ticks of the 18.2 Hz BIOS clock.
#include <cstdint>
#include <mutex>

#include "engine/play_control.h"
#include "engine/port_bus.h"
#include "model/config_block.h"
#include "platform/tick_clock.h"

namespace rux {

inline constexpr int MIDI_NOTHING_RECEIVED = 256;

class MidiPort : public MidiControl {
 public:
  // engineLock guards the bus, which the playing engine shares.
  MidiPort(PortBus& bus, std::mutex& engineLock, TickClock& clock, const ConfigBlock& config);

  // midiReady: the interface answered in this run.
  bool midiReady() const override { return ready_; }
  bool makeMidiReady() override;
  // True when the interface answered as expected.
  bool initialise();
  // Gives up after a time-out when the interface never takes the byte (the byte is lost).
  void sendByte(uint8_t byte) override;
  // 0..255, or MIDI_NOTHING_RECEIVED when no byte came within one tick.
  int receiveByte();
  void flushInput() override;
  bool akaiDump(const Module& module, uint16_t iHertz, bool playOnly, UserDialog& dialog) override;
  // At exit, when ready: flush, reset the MPU-401, flush.
  void release();
  // True when (status AND mask) became 0 within 4 ticks; always true on the Sound Blaster.
  bool waitForStatus(uint16_t port, uint8_t mask);
  // Whole BIOS ticks since start, a low byte of clockNow (time-outs of up to 255 ticks).
  uint8_t clockNow() { return uint8_t(clock_.biosTicks()); }
  uint8_t ticksSince(uint8_t start) { return uint8_t(clockNow() - start); }

 private:
  bool mpuPath() const;
  uint16_t sbBase() const { return config_.sbPort(); }
  uint8_t read(uint16_t port);
  void write(uint16_t port, uint8_t value);
  // Reads the port until (value AND mask) is 0, for at most ticks BIOS ticks.
  bool waitClear(uint16_t port, uint8_t mask, uint32_t ticks);
  bool byteWaiting();
  uint8_t readData();
  // Lets time pass without spinning: returns early when input arrives.
  void pause();

  PortBus& bus_;
  std::mutex& engineLock_;
  TickClock& clock_;
  const ConfigBlock& config_;
  bool ready_ = false;
};

}  // namespace rux
