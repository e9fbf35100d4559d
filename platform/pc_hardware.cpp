/*
 * Sorts port traffic between the MIDI interfaces, whose state is kept here, and the audio devices.
 * Writes enter through receive, which offers each to takeWrite; MIDI bytes from the MPU-401 and
 * the DSP meet in midiOut and share one stream and one host port. Both interfaces also read from
 * one input queue, so a byte taken through one is gone for the other. The mutex guards the host
 * port and the stream, and each method that touches them locks it itself.
 */
#include "platform/pc_hardware.h"

#include "platform/pc_devices.h"

namespace rux {

namespace {

constexpr uint8_t FLOATING_BUS = 0xFF;

}  // namespace

PcHardware::PcHardware(HostMidiOpener openMidi) : openMidi_(std::move(openMidi)) {}

PcHardware::~PcHardware() = default;

void PcHardware::setSoundBlaster(uint16_t base, bool present) {
  sbBase_ = base;
  sbPresent_ = present;
  dspAnswerPending_ = false;
  dspState_ = DspState::COMMAND;
}

bool PcHardware::connectMidi() {
  std::lock_guard lock(midiMutex_);
  // A MIDI system that was not there may have been started since: try again each time.
  if (!host_ && openMidi_) host_ = openMidi_(input_);
  return host_ != nullptr;
}

bool PcHardware::midiConnected() const {
  std::lock_guard lock(midiMutex_);
  return host_ != nullptr;
}

void PcHardware::receive(std::span<const PortWrite> writes) {
  // The audio devices get every run of writes that is theirs in one call.
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    // With writes A A M A, where M is taken, the first two go out as one run, runStart becomes 3,
    // and the last goes out after the loop.
    if (!takeWrite(writes[i])) continue;
    if (i > runStart) audio_.receive(writes.subspan(runStart, i - runStart));
    runStart = i + 1;
  }
  if (runStart < writes.size()) audio_.receive(writes.subspan(runStart));
}

bool PcHardware::takeWrite(const PortWrite& w) {
  if (w.port == MPU_COMMAND_PORT) {
    mpuCommand(w.value);
    return true;
  }
  if (w.port == MPU_DATA_PORT) {
    // Outside UART mode the byte is dropped, yet still counts as taken, so the audio devices don't
    // see it.
    if (mpuUart_) midiOut(w.value);
    return true;
  }
  if (w.port == sbBase_ + DSP_RESET) {
    // A reset takes two writes: bit 0 set, then clear. A clear without the set before it changes
    // nothing.
    if (w.value & 1) {
      dspResetting_ = true;
    } else if (dspResetting_) {
      dspResetting_ = false;
      dspAnswerPending_ = sbPresent_;
      sbMidiInput_ = false;
      dspState_ = DspState::COMMAND;
    }
    return true;
  }
  if (w.port == sbBase_ + DSP_WRITE && sbPresent_) {
    bool forAudio = true;
    dspWrite(w.value, forAudio);
    return !forAudio;
  }
  return false;
}

void PcHardware::mpuCommand(uint8_t command) {
  // Connecting happens at the reset, so a MIDI port is opened only when RUX uses MIDI.
  if (command == MPU_RESET) {
    if (!connectMidi()) return;
    mpuUart_ = false;
    // Locked only after connectMidi has returned and released before midiConnected below: both
    // lock this mutex, which is not recursive.
    std::lock_guard lock(midiMutex_);
    stream_.reset();
  }
  if (!midiConnected()) return;
  if (command == MPU_UART) mpuUart_ = true;
  mpuAnswerPending_ = true;
}

void PcHardware::dspWrite(uint8_t value, bool& forAudio) {
  switch (dspState_) {
    // The byte after 0x10 is a sample whatever its value: a 0x38 here must not start MIDI output.
    case DspState::DIRECT_DATA: dspState_ = DspState::COMMAND; return;
    case DspState::MIDI_DATA:
      dspState_ = DspState::COMMAND;
      forAudio = false;
      midiOut(value);
      return;
    case DspState::COMMAND: break;
  }
  if (value == DSP_DIRECT_OUTPUT) {
    dspState_ = DspState::DIRECT_DATA;
  } else if (value == DSP_MIDI_OUTPUT) {
    dspState_ = DspState::MIDI_DATA;
    forAudio = false;
  } else if (value == DSP_MIDI_POLL_INPUT) {
    sbMidiInput_ = true;
    forAudio = false;
  }
}

void PcHardware::midiOut(uint8_t byte) {
  std::lock_guard lock(midiMutex_);
  if (host_) stream_.put(byte, *host_);
}

bool PcHardware::mpuHasData() const { return mpuAnswerPending_ || (mpuUart_ && !input_.empty()); }

bool PcHardware::dspHasData() const { return dspAnswerPending_ || (sbMidiInput_ && !input_.empty()); }

uint8_t PcHardware::in(uint16_t port) {
  uint8_t byte = FLOATING_BUS;
  if (port == MPU_COMMAND_PORT) {
    if (!midiConnected()) return FLOATING_BUS;
    return mpuHasData() ? 0x00 : MPU_NOTHING_WAITING;
  }
  if (port == MPU_DATA_PORT) {
    if (mpuAnswerPending_) {
      // The acknowledgement goes ahead of queued MIDI bytes, which stay for later reads.
      mpuAnswerPending_ = false;
      return MPU_ACK;
    }
    if (mpuUart_ && input_.take(byte)) return byte;
    return FLOATING_BUS;
  }
  if (port == sbBase_ + DSP_WRITE) return sbPresent_ ? 0x00 : FLOATING_BUS;
  if (port == sbBase_ + DSP_READ_STATUS) {
    if (!sbPresent_) return FLOATING_BUS;
    // Bit 7 set means data is waiting here, the reverse of the MPU-401's status.
    return dspHasData() ? 0xFF : 0x7F;
  }
  if (port == sbBase_ + DSP_READ_DATA) {
    if (!sbPresent_) return FLOATING_BUS;
    if (dspAnswerPending_) {
      dspAnswerPending_ = false;
      return DSP_READY_ANSWER;
    }
    if (sbMidiInput_ && input_.take(byte)) return byte;
    return FLOATING_BUS;
  }
  return audio_.in(port);
}

void PcHardware::awaitInput(std::chrono::microseconds limit) {
  {
    // Whoever waits for an answer has sent all it means to send before it.
    std::lock_guard lock(midiMutex_);
    if (host_) stream_.flushExclusive(*host_);
  }
  // The mutex is free again by now, so midiOut is not held up during the wait.
  input_.waitFor(limit);
}

}  // namespace rux
