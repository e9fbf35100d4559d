#pragma once
// The PC's I/O ports as RUX's engine and MIDI code see them, on Linux:
//
//   port                 device
//   0x42, 0x61, LPTs,    the sound devices (AudioDevices), which make the audio frames
//   0x388/0x389, SB+12
//   SB+6, SB+10, SB+14   the Sound Blaster's DSP reset and read ports: the reset is answered
//                        with 0xAA only while the card is present (an audio device is open,
//                        or for its MIDI port, a host MIDI port is)
//   SB+12 after 0x38     a byte for the Sound Blaster's MIDI output; 0x30 turns its MIDI
//                        input on
//   0x330, 0x331         the MPU-401: reset 0xFF and UART mode 0x3F are acknowledged with
//                        0xFE; in UART mode data bytes go out and come in through the host
//                        MIDI port. Status bit 6 set: cannot take a byte; bit 7 set: nothing
//                        to read. Without a host MIDI port the interface is absent (0xFF).
//
// receive and in run under the engine lock; the host MIDI input arrives on its own thread.
#include <memory>
#include <mutex>

#include "platform/audio_devices.h"
#include "platform/host_midi.h"
#include "platform/midi_stream.h"
#include "platform/port_hardware.h"

namespace rux {

class PcHardware : public PortHardware {
 public:
  explicit PcHardware(HostMidiOpener openMidi);
  ~PcHardware() override;

  AudioDevices& audio() { return audio_; }
  // The Sound Blaster at base: present or not (it then reads as an empty slot).
  void setSoundBlaster(uint16_t base, bool present);
  // Opens the host MIDI port when it is not open yet; true when there is one.
  bool connectMidi();
  bool midiConnected() const;

  void receive(std::span<const PortWrite> writes) override;
  uint8_t in(uint16_t port) override;
  void awaitInput(std::chrono::microseconds limit) override;

 private:
  enum class DspState : uint8_t { COMMAND, DIRECT_DATA, MIDI_DATA };
  // True when the write was for the MIDI interfaces or the DSP's reset, not for the audio.
  bool takeWrite(const PortWrite& w);
  void mpuCommand(uint8_t command);
  void dspWrite(uint8_t value, bool& forAudio);
  void midiOut(uint8_t byte);
  bool mpuHasData() const;
  bool dspHasData() const;

  AudioDevices audio_;
  HostMidiOpener openMidi_;
  MidiInputQueue input_;
  mutable std::mutex midiMutex_;  // the host port and the stream (awaitInput comes unlocked)
  std::unique_ptr<HostMidiPort> host_;
  MidiStream stream_;

  uint16_t sbBase_ = 0x220;
  bool sbPresent_ = false;
  bool dspResetting_ = false;
  bool dspAnswerPending_ = false;
  bool sbMidiInput_ = false;
  DspState dspState_ = DspState::COMMAND;

  bool mpuUart_ = false;
  bool mpuAnswerPending_ = false;
};

}  // namespace rux
