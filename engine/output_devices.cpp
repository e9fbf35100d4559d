// The output devices' power-up and power-down writes, the PC's timer, the waits for a busy
// card, the search for a Sound Blaster, and the MIDI interfaces' bytes.
#include "engine/device_output.h"

#include "engine/output_codes.h"

namespace rux {

namespace {

constexpr int SB_POLLS = 512;
constexpr int SB_RESET_TRIES = 16;

}  // namespace

DeviceOutput::DeviceOutput() {
  for (std::size_t channel = 0; channel < lastNotes_.size(); ++channel)
    lastNotes_[channel].status = uint8_t(LastNote{}.status + channel);
}

void DeviceOutput::select(DeviceKind kind, uint16_t port1, uint16_t port2) {
  kind_ = kind;
  if (kind == KIND_SOUND_BLASTER || kind == KIND_SOUND_BLASTER_386) port1 = uint16_t(port1 + DSP_WRITE);
  port1_ = port1;
  port2_ = port2;
}

void DeviceOutput::startPlaying() {
  playingKind_ = kind_ <= KIND_FM ? kind_ : KIND_SPEAKER;
  pendingLevel_ = 32;
}

void DeviceOutput::fmWrite(uint8_t reg, uint8_t value) {
  // The PC waited 3.3 µs after the register number and a little after the value; the chip
  // model takes each write as it comes.
  bus_.out(port1_, reg);
  bus_.out(port2_, value);
}

void DeviceOutput::powerUp() {
  switch (playingKind_) {
    case KIND_SPEAKER: bus_.out(PORT_SPEAKER_GATE, uint8_t(bus_.in(PORT_SPEAKER_GATE) | SPEAKER_GATE_BITS)); break;
    case KIND_SOUND_BLASTER:
    case KIND_SOUND_BLASTER_386: dspWrite(DSP_SPEAKER_ON); break;
    case KIND_FM:
      fmWrite(0x04, 0x00);
      fmWrite(0xB0, 0x00);
      fmWrite(FM_TOTAL_LEVEL, 0x00);
      fmWrite(0xA0, 0x80);
      fmWrite(0xB0, 0x20);
      break;
    default: break;
  }
}

void DeviceOutput::powerDown() {
  switch (playingKind_) {
    case KIND_SPEAKER:
      bus_.out(PORT_SPEAKER_GATE, uint8_t(bus_.in(PORT_SPEAKER_GATE) & ~SPEAKER_GATE_BITS));
      bus_.out(PORT_TIMER2, 0x53);
      bus_.out(PORT_TIMER2, 0x05);
      break;
    case KIND_SOUND_BLASTER:
    case KIND_SOUND_BLASTER_386:
      dspWrite(DSP_SPEAKER_OFF);
      dspWrite(DSP_SPEAKER_OFF);
      break;
    case KIND_MIDI:
      for (const LastNote& last : lastNotes_) midiNoteOff(last.status, last.note);
      break;
    case KIND_FM:
      fmWrite(0x08, 0);
      fmWrite(FM_TOTAL_LEVEL, 0);
      fmWrite(0xA0, 0);
      fmWrite(0xB0, 0);
      fmWrite(0xC0, 0);
      break;
    default: break;
  }
}

void DeviceOutput::programTimer(uint16_t divisor) {
  bus_.out(PORT_TIMER_CONTROL, 0x34);
  bus_.out(PORT_TIMER0, uint8_t(divisor));
  bus_.out(PORT_TIMER0, uint8_t(divisor >> 8));
  bus_.out(PORT_TIMER_CONTROL, 0x90);
}

void DeviceOutput::restoreTimer() {
  bus_.out(PORT_TIMER_CONTROL, 0x34);
  bus_.out(PORT_TIMER0, 0);
  bus_.out(PORT_TIMER0, 0);
  bus_.out(PORT_TIMER_CONTROL, 0xB6);
}

bool DeviceOutput::soundBlasterAnswers(uint16_t base) {
  const uint16_t write = uint16_t(base + DSP_WRITE);
  const uint16_t reset = uint16_t(base + DSP_RESET);
  const uint16_t dataAvailable = uint16_t(base + DSP_READ_STATUS);
  const uint16_t readData = uint16_t(base + DSP_READ_DATA);
  bool ready = false;
  for (int i = 0; i < SB_POLLS && !ready; ++i) ready = (bus_.in(write)&DSP_BUSY) == 0;
  if (!ready) return false;
  bus_.out(write, DSP_SPEAKER_OFF);
  bus_.out(reset, 1);
  for (int i = 0; i < 4; ++i) bus_.in(reset);
  bus_.out(reset, 0);
  for (int attempt = 0; attempt < SB_RESET_TRIES; ++attempt) {
    bool available = false;
    for (int i = 0; i < SB_POLLS && !available; ++i) available = (bus_.in(dataAvailable)&0x80) != 0;
    if (!available) return false;
    if (bus_.in(readData) == DSP_READY_ANSWER) return true;
  }
  return false;
}

uint16_t DeviceOutput::findSoundBlaster() {
  for (uint16_t base = SB_PORT_LOWEST; base <= SB_PORT_HIGHEST; base = uint16_t(base + SB_PORT_STEP))
    if (soundBlasterAnswers(base)) {
      bus_.flush();
      return base;
    }
  bus_.flush();
  return 0;
}

void DeviceOutput::midiSend(uint8_t byte) {
  if (port2_ == port1_) {
    // The Sound Blaster's MIDI port: the DSP's MIDI output command, then the byte.
    if (!waitStatus(port1_, DSP_BUSY)) return;
    bus_.out(port1_, DSP_MIDI_OUTPUT);
    if (!waitStatus(port1_, DSP_BUSY)) return;
    bus_.out(port1_, byte);
  } else {
    // The MPU-401 in UART mode: bit 6 of the status port clear means it takes a byte.
    if (!waitStatus(port2_, MPU_CANNOT_TAKE)) return;
    bus_.out(port1_, byte);
  }
}

void DeviceOutput::midiNoteOff(uint8_t status, uint8_t note) {
  midiSend(status);
  midiSend(note);
  midiSend(0);
}

void DeviceOutput::midiNoteOn(const MidiNoteOn& on) {
  midiSend(on.status);
  midiSend(on.note);
  midiSend(on.velocity);
}

}  // namespace rux
