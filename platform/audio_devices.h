#pragma once
// The sound devices of the PC as models: they take the port values the engine writes, in
// order, and make one audio frame at every TICK_MARK from what the device holds at that
// moment, so a row tick (no new value) repeats the last one. Frames are unsigned 8-bit at
// PHertz: one channel for every kind but the stereo converter pair, which has two.
//
//   kind 0  PC speaker: port 0x61 bits 0 and 1 switch it on; each write to 0x42 is a pulse
//           length 0..63, heard as a 64-step level
//   kind 1  one D/A converter: each byte written to port 1 is the level
//   kind 2  Sound Blaster DSP at port 1 (its write port, base + 12): 0xD1 speaker on, 0x10
//   kind 4    then a byte for direct output, 0xD3 speaker off (silence)
//   kind 3  two converters: port 1 left, port 2 right
//   kind 6  FM chip: register number to port 1, value to port 2; a tone held on channel 1
//           (keyed on and off by bit 5 of register 0xB0, pitch from 0xA0/0xB0) whose
//           operator total level (register 0x40, 0.75 dB steps) is the attenuation
//   kind 5  MIDI: no audio; every frame is silence
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/device_frames.h"

namespace rux {

class AudioDevices final : public DeviceFrames {
 public:
  AudioDevices();

  // At each play start: the kind and the two ports as the engine holds them (for the Sound
  // Blaster port 1 is already base + 12) and the frame rate. Clears the frames not yet
  // pulled and puts the device in its power-on state.
  void configure(DeviceKind kind, uint16_t port1, uint16_t port2, uint32_t pHertz) override;
  DeviceKind kind() const { return kind_; }
  int channels() const override { return kind_ == KIND_STEREO_JDAC ? 2 : 1; }

  void receive(std::span<const PortWrite> writes) override;
  bool takesTickValues() const override { return true; }
  void receiveTickValues(std::span<const uint8_t> values) override;
  // The DSP's write port answers "ready"; the speaker's port 0x61 reads back its gate bits;
  // every other port reads as a floating bus (0xFF).
  uint8_t in(uint16_t port) override;

  // Frames made and not yet pulled.
  std::size_t framesReady() const { return (frames_.size() - taken_) / std::size_t(channels()); }
  // Fills out (frames × channels bytes) with the frames made so far and, past them, with
  // the value the device holds now; returns how many frames came from the writes.
  std::size_t pullFrames(std::span<uint8_t> out) override;
  // The frame the device would make now (both channels for the pair, left first).
  std::array<uint8_t, 2> heldFrame() const;

 private:
  void speakerWrite(const PortWrite& w);
  void dspWrite(const PortWrite& w);
  void fmWrite(const PortWrite& w);
  uint8_t fmFrame();
  // The frame of one tick of the mono kinds that decode their writes.
  uint8_t takeTick();
  // Room for count more bytes of frames, once the frames pulled are dropped.
  uint8_t* roomForFrames(std::size_t count);

  DeviceKind kind_ = KIND_JDAC;
  uint16_t port1_ = 0;
  uint16_t port2_ = 0;
  uint32_t pHertz_ = 1;
  // What each device holds.
  uint8_t level_ = 128;
  uint8_t right_ = 128;
  uint8_t speakerGate_ = 0;
  uint8_t speakerPulse_ = 0;
  bool dspSpeakerOn_ = false;
  bool dspExpectsData_ = false;
  std::array<uint8_t, 256> fmRegisters_{};
  uint8_t fmSelected_ = 0;
  bool fmKeyedOn_ = false;
  uint32_t fmPhase_ = 0;
  std::vector<uint8_t> frames_;
  std::size_t taken_ = 0;
};

}  // namespace rux
