/*
 * Turns the engine's stream of port writes into 8-bit audio frames. The device state set up by
 * configure carries over from one batch of writes to the next, so batches must come in the order
 * they were made. Two paths append frames to one buffer: receive decodes raw writes and makes a
 * frame at each tick mark, while receiveTickValues takes the tick values alone. pullFrames drains
 * that buffer and fills any shortfall with the value the device holds.
 */
#include "platform/audio_devices.h"

#include <algorithm>
#include <cmath>

namespace rux {

namespace {

constexpr uint8_t SILENCE = 128;
constexpr uint8_t DSP_READY = 0x7F;  // bit 7 clear: the DSP takes a byte

constexpr double FM_CLOCK = 49716.0;  // the chip's sample rate (14.318 MHz / 288)
constexpr int SINE_STEPS = 1024;

// The speaker's pulse length as an output level: 0..63 spread over 0..255.
constexpr std::array<uint8_t, 64> speakerLevels() {
  std::array<uint8_t, 64> t{};
  // Adding 31 before the division rounds to nearest: length 1 gives 286 / 63 = 4, length 32 gives
  // 130, length 63 gives 255.
  for (int l = 0; l < 64; ++l) t[l] = uint8_t((l * 255 + 31) / 63);
  return t;
}
constexpr std::array<uint8_t, 64> SPEAKER_LEVELS = speakerLevels();

struct FmTables {
  // One cycle with peak 127, so that adding the wave to SILENCE stays within 1..255.
  std::array<int16_t, SINE_STEPS> sine{};
  std::array<int32_t, 64> gain{};  // total level 0..63 as a gain in 1/65536
  FmTables() {
    const double pi = std::acos(-1.0);
    for (int i = 0; i < SINE_STEPS; ++i) sine[i] = int16_t(std::lround(127.0 * std::sin(2 * pi * i / SINE_STEPS)));
    // Each step is 0.75 dB down: level 0 gives 65536 (unchanged), level 8 is 6 dB down and gives
    // 32846, about half.
    for (int tl = 0; tl < 64; ++tl) gain[tl] = int32_t(std::lround(65536.0 * std::pow(10.0, -0.75 * tl / 20.0)));
  }
};
const FmTables& fmTables() {
  static const FmTables tables;
  return tables;
}

}  // namespace

AudioDevices::AudioDevices() { configure(KIND_JDAC, 0, 0, 1); }

void AudioDevices::configure(DeviceKind kind, uint16_t port1, uint16_t port2, uint32_t pHertz) {
  kind_ = kind;
  port1_ = port1;
  port2_ = port2;
  // takeTick divides by the rate, so 0 becomes 1.
  pHertz_ = pHertz ? pHertz : 1;
  level_ = right_ = SILENCE;
  speakerGate_ = 0;
  speakerPulse_ = 0;
  dspSpeakerOn_ = false;
  dspExpectsData_ = false;
  fmRegisters_.fill(0);
  fmSelected_ = 0;
  fmKeyedOn_ = false;
  fmPhase_ = 0;
  // Frames left from another kind could have another width, and a mono buffer would be read as
  // left and right pairs.
  frames_.clear();
  taken_ = 0;
}

// Pulled frames are dropped only once all of them are pulled, so taken_ stays a valid index in the
// meantime. The pointer returned holds until frames_ is next resized.
uint8_t* AudioDevices::roomForFrames(std::size_t count) {
  if (taken_ == frames_.size()) {
    frames_.clear();
    taken_ = 0;
  }
  const std::size_t before = frames_.size();
  frames_.resize(before + count);
  return frames_.data() + before;
}

void AudioDevices::receive(std::span<const PortWrite> writes) {
  // At most one frame per write: the frames go straight into room made for them.
  const std::size_t width = std::size_t(channels());
  uint8_t* out = roomForFrames(writes.size() * width);
  // The converters' levels are held in locals: the frame stores could otherwise alias them.
  const uint16_t port1 = port1_;
  const uint16_t port2 = port2_;
  uint8_t left = level_;
  uint8_t right = right_;
  switch (kind_) {
    case KIND_JDAC:
      for (const PortWrite& w : writes) {
        if (w.port == TICK_MARK)
          *out++ = left;
        else if (w.port == port1)
          left = w.value;
      }
      break;
    case KIND_STEREO_JDAC:
      for (const PortWrite& w : writes) {
        if (w.port == TICK_MARK) {
          *out++ = left;
          *out++ = right;
        } else if (w.port == port1) {
          left = w.value;
        } else if (w.port == port2) {
          right = w.value;
        }
      }
      break;
    default:
      for (const PortWrite& w : writes) {
        if (w.port == TICK_MARK)
          *out++ = takeTick();
        else if (kind_ == KIND_SPEAKER)
          speakerWrite(w);
        else if (kind_ == KIND_SOUND_BLASTER || kind_ == KIND_SOUND_BLASTER_386)
          dspWrite(w);
        else if (kind_ == KIND_FM)
          fmWrite(w);
      }
      break;
  }
  // Only the converters keep their level in the locals. For the Sound Blaster, dspWrite has
  // changed level_ itself, and storing the old local would undo it.
  if (kind_ == KIND_JDAC || kind_ == KIND_STEREO_JDAC) {
    level_ = left;
    right_ = right;
  }
  // Cuts off the room that writes other than tick marks did not use: ten stereo writes with three
  // marks reserve 20 bytes and keep 6.
  frames_.resize(std::size_t(out - frames_.data()));
}

void AudioDevices::receiveTickValues(std::span<const uint8_t> values) {
  if (values.empty()) return;
  uint8_t* out = roomForFrames(values.size());
  switch (kind_) {
    case KIND_JDAC:
    case KIND_STEREO_JDAC:
      // The converters hold the last value written: it is the frame.
      std::copy(values.begin(), values.end(), out);
      if (kind_ == KIND_STEREO_JDAC) right_ = values.back();
      // Stereo values must come as whole left, right pairs: after 10, 20, 30, 40 the left level is
      // 30 and the right 40.
      level_ = values[values.size() - std::size_t(channels())];
      return;
    default:
      // The others take the writes the value came in, then make the tick's frame.
      for (const uint8_t value : values) {
        if (kind_ == KIND_SPEAKER) {
          speakerWrite({PORT_TIMER2, value});
        } else if (kind_ == KIND_SOUND_BLASTER || kind_ == KIND_SOUND_BLASTER_386) {
          // The command byte goes first, so that dspWrite takes the value as data.
          dspWrite({port1_, DSP_DIRECT_OUTPUT});
          dspWrite({port1_, value});
        } else if (kind_ == KIND_FM) {
          fmWrite({port1_, FM_TOTAL_LEVEL});
          fmWrite({port2_, value});
        }
        *out++ = takeTick();
      }
      return;
  }
}

uint8_t AudioDevices::takeTick() {
  // The frame is read before the phase moves, so the first frame after a key-on is the start of
  // the cycle.
  const uint8_t frame = heldFrame()[0];
  if (kind_ == KIND_FM && fmKeyedOn_) {
    // The tone's phase moves on by one frame: F-number × 2^block × clock / 2^20 Hz.
    const uint32_t fNumber = fmRegisters_[0xA0] | ((fmRegisters_[0xB0] & 0x03u) << 8);
    const uint32_t block = (fmRegisters_[0xB0] >> 2) & 0x07u;
    const double hertz = fNumber * double(1u << block) * FM_CLOCK / double(1u << 20);
    // A whole cycle is 2^32, so the sum wraps from one cycle into the next; 440 Hz at 22000 frames
    // a second adds a fiftieth of it.
    fmPhase_ += uint32_t(hertz / pHertz_ * 4294967296.0);
  }
  return frame;
}

std::array<uint8_t, 2> AudioDevices::heldFrame() const {
  switch (kind_) {
    case KIND_SPEAKER:
      if ((speakerGate_ & SPEAKER_GATE_BITS) != SPEAKER_GATE_BITS) return {SILENCE, SILENCE};
      // The pulse can be any byte, but the table ends at 63.
      return {SPEAKER_LEVELS[std::min<uint8_t>(speakerPulse_, 63)], SILENCE};
    case KIND_JDAC: return {level_, SILENCE};
    case KIND_STEREO_JDAC: return {level_, right_};
    case KIND_SOUND_BLASTER:
    // level_ goes on following the data while the speaker is off, and is heard again once it is
    // switched on.
    case KIND_SOUND_BLASTER_386: return {dspSpeakerOn_ ? level_ : SILENCE, SILENCE};
    case KIND_FM: {
      if (!fmKeyedOn_) return {SILENCE, SILENCE};
      const FmTables& t = fmTables();
      // The top 10 bits of the phase choose one of the 1024 steps.
      const int32_t wave = t.sine[fmPhase_ >> 22];
      const int32_t gain = t.gain[fmRegisters_[FM_TOTAL_LEVEL] & 0x3F];
      // At total level 8 the peak is (127 × 32846) >> 16 = 63, giving 191; the trough rounds down
      // to −64, giving 64.
      return {uint8_t(SILENCE + ((wave * gain) >> 16)), SILENCE};
    }
    default: return {SILENCE, SILENCE};
  }
}

void AudioDevices::speakerWrite(const PortWrite& w) {
  if (w.port == PORT_SPEAKER_GATE) speakerGate_ = w.value;
  // Timer 2 takes the low byte only while the speaker plays (mode 0); the two bytes written
  // at the end set the BIOS tone and are not pulse lengths.
  else if (w.port == PORT_TIMER2 && (speakerGate_ & SPEAKER_GATE_BITS) == SPEAKER_GATE_BITS)
    speakerPulse_ = w.value;
}

void AudioDevices::dspWrite(const PortWrite& w) {
  if (w.port != port1_) return;
  // Tested before the commands, because a sample may have the same value as one: after 0x10, a
  // 0xD1 is a level.
  if (dspExpectsData_) {
    level_ = w.value;
    dspExpectsData_ = false;
  } else if (w.value == DSP_DIRECT_OUTPUT) {
    dspExpectsData_ = true;
  } else if (w.value == DSP_SPEAKER_ON) {
    dspSpeakerOn_ = true;
  } else if (w.value == DSP_SPEAKER_OFF) {
    dspSpeakerOn_ = false;
  }
}

void AudioDevices::fmWrite(const PortWrite& w) {
  if (w.port == port1_) {
    fmSelected_ = w.value;
  } else if (w.port == port2_) {
    fmRegisters_[fmSelected_] = w.value;
    if (fmSelected_ == 0xB0) {
      const bool on = (w.value & 0x20) != 0;
      // Writing 0xB0 again with the key bit still set changes the pitch without restarting the
      // cycle.
      if (on && !fmKeyedOn_) fmPhase_ = 0;  // a key-on starts the tone from the start of its cycle
      fmKeyedOn_ = on;
    }
  }
}

uint8_t AudioDevices::in(uint16_t port) {
  if (kind_ == KIND_SPEAKER && port == PORT_SPEAKER_GATE) return speakerGate_;
  if ((kind_ == KIND_SOUND_BLASTER || kind_ == KIND_SOUND_BLASTER_386) && port == port1_) return DSP_READY;
  return 0xFF;
}

// With 6 mono frames ready and room for 10, copies 6, repeats the held value 4 times and returns
// 6. The filling neither uses up frames nor moves the FM phase, so a tone stands still there.
std::size_t AudioDevices::pullFrames(std::span<uint8_t> out) {
  const std::size_t width = std::size_t(channels());
  const std::size_t wanted = out.size() / width;
  const std::size_t made = std::min(wanted, framesReady());
  std::copy_n(frames_.begin() + std::ptrdiff_t(taken_), made * width, out.begin());
  taken_ += made * width;
  const std::array<uint8_t, 2> held = heldFrame();
  for (std::size_t i = made * width; i + width <= out.size(); i += width)
    for (std::size_t c = 0; c < width; ++c) out[i + c] = held[c];
  return made;
}

}  // namespace rux
