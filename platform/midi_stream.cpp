#include "platform/midi_stream.h"

namespace rux {

namespace {

// Data bytes after a status byte (system exclusive is open-ended and handled apart).
std::size_t dataBytesOf(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 1;
    case 0xF0: break;
    default: return 2;
  }
  switch (status) {
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    default: return 0;
  }
}

}  // namespace

void MidiStream::put(uint8_t byte, HostMidiPort& port) {
  if (byte >= 0xF8) {  // real-time bytes may come between any two others
    port.send({&byte, 1});
    return;
  }
  if (byte == 0xF7) {
    if (exclusive_) {
      message_.push_back(byte);
      send(port);
      exclusive_ = false;
    }
    return;
  }
  if (byte & 0x80) {
    if (exclusive_) flushExclusive(port);  // a status byte ends an unfinished exclusive
    exclusive_ = false;
    message_.clear();
    if (byte == 0xF0) {
      exclusive_ = true;
      runningStatus_ = 0;
      message_.push_back(byte);
      return;
    }
    startMessage(byte);
    if (expected_ == 0) send(port);
    return;
  }
  if (exclusive_) {
    message_.push_back(byte);
    if (message_.size() >= EXCLUSIVE_PIECE) send(port);
    return;
  }
  if (message_.empty()) {
    if (runningStatus_ == 0) return;  // data without a status: nothing it could belong to
    startMessage(runningStatus_);
  }
  message_.push_back(byte);
  if (message_.size() == expected_ + 1) send(port);
}

void MidiStream::flushExclusive(HostMidiPort& port) {
  if (exclusive_ && !message_.empty()) send(port);
}

void MidiStream::reset() {
  message_.clear();
  runningStatus_ = 0;
  exclusive_ = false;
}

void MidiStream::startMessage(uint8_t status) {
  runningStatus_ = status < 0xF0 ? status : 0;
  expected_ = dataBytesOf(status);
  message_.assign(1, status);
}

void MidiStream::send(HostMidiPort& port) {
  port.send(message_);
  message_.clear();
}

}  // namespace rux
