// A render hands the device models the values of the mixed ticks instead of port writes: the
// frames are the same as the models make of the port writes, on every sampled kind, to the
// song's end and past it.
#include <gtest/gtest.h>

#include <vector>

#include "files/song_render.h"
#include "files/wav_file.h"
#include "platform/audio_devices.h"
#include "engine/song_setup.h"
#include "tests/support/rendered_wav.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

constexpr uint16_t PHERTZ = 11025;
constexpr uint16_t IHERTZ = 16000;
constexpr uint8_t C4 = 0x40;

// The device models as live playback feeds them: port writes only.
class PortsOnly : public DeviceFrames {
 public:
  void configure(DeviceKind kind, uint16_t port1, uint16_t port2, uint32_t pHertz) override {
    devices.configure(kind, port1, port2, pHertz);
  }
  int channels() const override { return devices.channels(); }
  std::size_t pullFrames(std::span<uint8_t> out) override { return devices.pullFrames(out); }
  void receive(std::span<const PortWrite> writes) override { devices.receive(writes); }
  uint8_t in(uint16_t port) override { return devices.in(port); }
  AudioDevices devices;
};

// A song of every kind of effect that ends in the middle of a stretch of mixed ticks.
Module effectsSong() {
  Module m;
  test::layoutPatterns(m, [](int p) { return p == 1 ? 24 : 0; });
  std::vector<uint8_t> saw(2500);
  for (std::size_t i = 0; i < saw.size(); ++i) saw[i] = uint8_t(i * 7);
  test::placeSample(m, 0, saw, 300, NO_LOOP);
  test::placeSample(m, 1, std::vector<uint8_t>(900, 230));
  const NoteEvent events[] = {
      test::note(C4, 0, EFFECT_H, 0x6A),       test::note(0x52, 1, EFFECT_E, 0x09),
      test::note(0x37, 0, EFFECT_D, 0x20, 40), test::note(0x48, 0, EFFECT_L, 0x47),
      test::note(0x44, 1, EFFECT_M, 0x38),     test::note(0x3A, 0, EFFECT_N, 0x92),
      test::effectOnly(EFFECT_F, 0x05),        test::note(NOTE_OFF, 0),
  };
  for (int r = 0; r < 24; ++r) m.setEvent(1, uint32_t(r), r % 4, events[std::size_t(r) % std::size(events)]);
  m.orderList[1] = 1;
  m.header.tempoWhole = 600;
  return m;
}

std::vector<uint8_t> rendered(const Module& module, DeviceKind kind, DeviceFrames& devices,
                              std::optional<uint64_t> ticks = std::nullopt) {
  Engine engine(module.arena);
  SongRender render(module, engine, kind, 0x220, PHERTZ, IHERTZ, devices, ticks);
  return test::renderedWav(render);
}

TEST(SongRender, TickValuesMakeTheFramesPortWritesMake) {
  const Module song = effectsSong();
  Engine measuring(song.arena);
  const uint64_t ticks = playingTime(song, measuring, PHERTZ, IHERTZ, LONGEST_RENDER) + 3000;
  for (DeviceKind kind :
       {KIND_SPEAKER, KIND_JDAC, KIND_SOUND_BLASTER, KIND_STEREO_JDAC, KIND_SOUND_BLASTER_386, KIND_FM}) {
    AudioDevices models;
    ASSERT_TRUE(models.takesTickValues());
    PortsOnly ports;
    const std::vector<uint8_t> fromValues = rendered(song, kind, models, ticks);
    const std::vector<uint8_t> fromPorts = rendered(song, kind, ports, ticks);
    ASSERT_EQ(fromValues.size(), fromPorts.size()) << int(kind);
    EXPECT_TRUE(fromValues == fromPorts) << "kind " << int(kind);
    // The song sounds: not one frame all the way.
    EXPECT_NE(std::count(fromValues.begin(), fromValues.end(), fromValues.back()), std::ptrdiff_t(fromValues.size()));
  }
}

// A render holds one stretch of frames however long it is, each in the same room, the device
// models none once it is taken: the file is written as it comes.
TEST(SongRender, FramesComeAStretchAtATime) {
  constexpr uint64_t TICKS = 5 * 65536 + 100;
  const Module song = effectsSong();
  AudioDevices devices;
  Engine engine(song.arena);
  SongRender render(song, engine, KIND_STEREO_JDAC, 0x220, PHERTZ, IHERTZ, devices, TICKS);
  EXPECT_EQ(render.header().size(), WAV_HEADER_BYTES);
  const uint8_t* room = nullptr;
  uint64_t bytes = 0;
  int stretches = 0;
  for (auto frames = render.renderMore(); !frames.empty(); frames = render.renderMore(), ++stretches) {
    EXPECT_LE(frames.size(), 2u * 65536);
    if (room) {
      EXPECT_EQ(frames.data(), room);
    }
    room = frames.data();
    bytes += frames.size();
    EXPECT_EQ(devices.framesReady(), 0u);
  }
  EXPECT_EQ(stretches, 6);
  EXPECT_EQ(bytes, 2 * TICKS);
}

}  // namespace
}  // namespace rux
