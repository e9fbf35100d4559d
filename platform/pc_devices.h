#pragma once
// The PC's sound devices as the engine drives them and the device models hear them: the
// device kinds, and the ports and commands both sides use.
#include <cstdint>

namespace rux {

// The engine's device kinds, each a way of making sound from the four voices.
enum DeviceKind : uint8_t {
  KIND_SPEAKER = 0,            // the PC speaker: a pulse length 0..63 a tick
  KIND_JDAC = 1,               // one D/A converter ("JDAC") on a parallel port: a byte a tick
  KIND_SOUND_BLASTER = 2,      // the Sound Blaster's DSP, direct output
  KIND_STEREO_JDAC = 3,        // two converters as a stereo pair (tracks 1 and 2 left, 3 and 4 right)
  KIND_SOUND_BLASTER_386 = 4,  // the same DSP in "80386 mode"
  KIND_MIDI = 5,               // MIDI instruments: notes, no audio
  KIND_FM = 6,                 // the FM chip at 0x388/0x389: a held tone's attenuation
};

// The PIT's input clock: output ticks per second = PIT_CLOCK / timerDivisor.
inline constexpr uint32_t PIT_CLOCK = 1193180;

// Timer and speaker ports of the PC.
inline constexpr uint16_t PORT_TIMER0 = 0x40;
inline constexpr uint16_t PORT_TIMER2 = 0x42;  // while the speaker plays: the pulse length
inline constexpr uint16_t PORT_TIMER_CONTROL = 0x43;
inline constexpr uint16_t PORT_SPEAKER_GATE = 0x61;
inline constexpr uint8_t SPEAKER_GATE_BITS = 0x03;  // timer 2 gate and speaker data: the speaker plays

// The Sound Blaster's DSP: its ports from the card's base port, the commands the engine gives
// and the byte a reset is answered with.
inline constexpr uint16_t DSP_RESET = 0x6;
inline constexpr uint16_t DSP_READ_DATA = 0xA;
inline constexpr uint16_t DSP_WRITE = 0xC;
inline constexpr uint16_t DSP_READ_STATUS = 0xE;
inline constexpr uint8_t DSP_DIRECT_OUTPUT = 0x10;
inline constexpr uint8_t DSP_MIDI_POLL_INPUT = 0x30;
inline constexpr uint8_t DSP_MIDI_OUTPUT = 0x38;
inline constexpr uint8_t DSP_SPEAKER_ON = 0xD1;
inline constexpr uint8_t DSP_SPEAKER_OFF = 0xD3;
inline constexpr uint8_t DSP_READY_ANSWER = 0xAA;
inline constexpr uint8_t DSP_BUSY = 0x80;  // of the write port: the DSP cannot take a byte yet

// The MPU-401 MIDI interface: data, and status and command; the commands that reset it and
// put it in UART mode, the acknowledgement of each, and its status bits.
inline constexpr uint16_t MPU_DATA_PORT = 0x330;
inline constexpr uint16_t MPU_COMMAND_PORT = 0x331;
inline constexpr uint8_t MPU_RESET = 0xFF;
inline constexpr uint8_t MPU_UART = 0x3F;
inline constexpr uint8_t MPU_ACK = 0xFE;
inline constexpr uint8_t MPU_CANNOT_TAKE = 0x40;
inline constexpr uint8_t MPU_NOTHING_WAITING = 0x80;

// The FM chip: register number to its first port, value to its second; the register of the
// first operator's total level (its attenuation, in 0.75 dB steps).
inline constexpr uint8_t FM_TOTAL_LEVEL = 0x40;

}  // namespace rux
