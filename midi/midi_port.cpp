#include "midi/midi_port.h"

#include <chrono>

#include "engine/output_codes.h"
#include "midi/akai_dump.h"
#include "platform/pc_devices.h"

namespace rux {

namespace {

constexpr uint32_t STATUS_TICKS = 4;
constexpr uint32_t RECEIVE_TICKS = 1;
// The PC waited for a busy interface without end; RUX gives up on a byte after as long as
// it waits for the interface's answers.
constexpr uint32_t SEND_TICKS = 4;
// At most one full input queue is thrown away, so a peer that never stops sending cannot
// hold RUX in the flush.
constexpr int FLUSH_LIMIT = 1 << 16;
constexpr auto PAUSE = std::chrono::milliseconds(5);

}  // namespace

MidiPort::MidiPort(PortBus& bus, std::mutex& engineLock, TickClock& clock, const ConfigBlock& config)
    : bus_(bus), engineLock_(engineLock), clock_(clock), config_(config) {}

bool MidiPort::mpuPath() const { return isMpuOutput(config_.outputDevice()); }

uint8_t MidiPort::read(uint16_t port) {
  std::lock_guard lock(engineLock_);
  return bus_.in(port);
}

void MidiPort::write(uint16_t port, uint8_t value) {
  std::lock_guard lock(engineLock_);
  bus_.out(port, value);
  bus_.flush();
}

void MidiPort::pause() {
  PortHardware* hardware;
  {
    std::lock_guard lock(engineLock_);
    bus_.flush();
    hardware = bus_.hardware();
  }
  if (hardware) hardware->awaitInput(PAUSE);
}

bool MidiPort::waitClear(uint16_t port, uint8_t mask, uint32_t ticks) {
  // The status is read once more after the last pause, so a wait always sees the moment
  // its deadline came.
  const uint8_t start = clockNow();
  for (bool late = false;; late = ticksSince(start) >= ticks) {
    if ((read(port) & mask) == 0) return true;
    if (late) return false;
    pause();
  }
}

bool MidiPort::waitForStatus(uint16_t port, uint8_t mask) {
  if (!mpuPath()) return true;
  return waitClear(port, mask, STATUS_TICKS);
}

void MidiPort::sendByte(uint8_t byte) {
  if (mpuPath()) {
    if (waitClear(MPU_COMMAND_PORT, MPU_CANNOT_TAKE, SEND_TICKS)) write(MPU_DATA_PORT, byte);
    return;
  }
  const uint16_t port = uint16_t(sbBase() + DSP_WRITE);
  if (!waitClear(port, DSP_BUSY, SEND_TICKS)) return;
  write(port, DSP_MIDI_OUTPUT);
  if (waitClear(port, DSP_BUSY, SEND_TICKS)) write(port, byte);
}

bool MidiPort::byteWaiting() {
  if (mpuPath()) return (read(MPU_COMMAND_PORT) & MPU_NOTHING_WAITING) == 0;
  return (read(uint16_t(sbBase() + DSP_READ_STATUS)) & 0x80) != 0;
}

uint8_t MidiPort::readData() { return read(mpuPath() ? MPU_DATA_PORT : uint16_t(sbBase() + DSP_READ_DATA)); }

int MidiPort::receiveByte() {
  const uint8_t start = clockNow();
  for (bool late = false;; late = ticksSince(start) >= RECEIVE_TICKS) {
    if (byteWaiting()) return readData();
    if (late) return MIDI_NOTHING_RECEIVED;
    pause();
  }
}

void MidiPort::flushInput() {
  for (int i = 0; i < FLUSH_LIMIT && byteWaiting(); ++i) readData();
}

bool MidiPort::initialise() {
  if (!mpuPath()) {
    // A DSP that never gets ready has not taken the command: that is no answer either.
    const uint16_t port = uint16_t(sbBase() + DSP_WRITE);
    if (!waitClear(port, DSP_BUSY, STATUS_TICKS)) return false;
    write(port, DSP_MIDI_POLL_INPUT);
    return true;
  }
  write(MPU_COMMAND_PORT, MPU_RESET);
  if (!waitForStatus(MPU_COMMAND_PORT, MPU_NOTHING_WAITING) || read(MPU_DATA_PORT) != MPU_ACK) return false;
  if (!waitForStatus(MPU_COMMAND_PORT, MPU_CANNOT_TAKE)) return false;
  write(MPU_COMMAND_PORT, MPU_UART);
  return waitForStatus(MPU_COMMAND_PORT, MPU_NOTHING_WAITING) && read(MPU_DATA_PORT) == MPU_ACK;
}

bool MidiPort::makeMidiReady() {
  if (!ready_) ready_ = initialise();
  return ready_;
}

bool MidiPort::akaiDump(const Module& module, uint16_t iHertz, bool playOnly, UserDialog& dialog) {
  return rux::akaiDump({*this, module, iHertz, playOnly, dialog});
}

void MidiPort::release() {
  if (!ready_) return;
  flushInput();
  write(MPU_COMMAND_PORT, MPU_RESET);
  flushInput();
}

}  // namespace rux
