// The output devices' power-up and power-down writes, the waits for a busy card, and the
// search for a Sound Blaster.
#include "engine/engine.h"

namespace rux {

namespace {

constexpr int SB_POLLS = 512;
constexpr int SB_RESET_TRIES = 16;

}  // namespace

bool Engine::waitStatus(uint16_t port, uint8_t busyBit) {
  for (int i = 0; i < STATUS_READ_LIMIT; ++i) {
    const uint8_t status = bus_.in(port);
    if ((status & busyBit) == 0) return true;
  }
  return false;
}

void Engine::dspWrite(uint8_t value) {
  if (waitStatus(port1_, DSP_BUSY)) bus_.out(port1_, value);
}

void Engine::fmWrite(uint8_t reg, uint8_t value) {
  // The PC waited 3.3 µs after the register number and a little after the value; the chip
  // model takes each write as it comes.
  bus_.out(port1_, reg);
  bus_.out(port2_, value);
}

void Engine::powerUp() {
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

void Engine::powerDown() {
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

bool Engine::soundBlasterAnswers(uint16_t base) {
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

uint16_t Engine::findSoundBlaster() {
  for (uint16_t base = SB_PORT_LOWEST; base <= SB_PORT_HIGHEST; base = uint16_t(base + SB_PORT_STEP))
    if (soundBlasterAnswers(base)) {
      bus_.flush();
      return base;
    }
  bus_.flush();
  return 0;
}

}  // namespace rux
