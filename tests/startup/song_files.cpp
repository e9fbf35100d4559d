/*
 * Builds small songs and settings files on disk, and computes the audio frames that playback of
 * such a song is compared with. A song is made in memory, serialised into a scratch folder, then
 * read back by the renderer through the module reader, so rendering starts from the same bytes as
 * the program under test. The renderer takes the Sound Blaster port from the shipped
 * configuration, which the settings writer leaves unchanged, so both use the same port.
 */
#include "song_files.h"

#include <array>
#include <fstream>
#include <random>

#include "engine/engine.h"
#include "engine/output_codes.h"
#include "engine/sample_table.h"
#include "engine/song_setup.h"
#include "files/file_io.h"
#include "files/module_file.h"
#include "platform/audio_devices.h"
#include "tests/support/song_builder.h"

namespace rux::test {

ScratchFolder::ScratchFolder() {
  std::random_device random;
  path = std::filesystem::temp_directory_path() / ("rux-live-" + std::to_string(random()));
  std::filesystem::create_directories(path);
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// Events reach row 6 of pattern 1, so `rows` must be at least 7 to hold them all.
Module shortSong(int rows) {
  Module m;
  layoutPatterns(m, [rows](int p) { return p <= 2 ? rows : 0; });
  std::vector<uint8_t> saw(400), burst(300);
  // The cast wraps at 256: sample 51 is 255, sample 52 is 4.
  for (std::size_t i = 0; i < saw.size(); ++i) saw[i] = uint8_t(i * 5);
  // A square wave around 128: eight samples of 38, then eight of 218.
  for (std::size_t i = 0; i < burst.size(); ++i) burst[i] = uint8_t(128 + ((i & 8) ? 90 : -90));
  placeSample(m, 0, saw, 0, 400);
  placeSample(m, 1, burst, NO_LOOP, NO_LOOP);
  m.samples[0].midiFlags = 0x00;
  m.samples[1].midiFlags = 0x02;
  m.samples[0].volume = m.samples[0].appliedVolume = 90;
  m.midiPrograms[0] = 5;
  m.midiPrograms[2] = 33;
  m.setEvent(1, 0, 0, note(0x40, 0, 0, 0, 64));
  m.setEvent(1, 2, 1, note(0x47, 1, 0, 0, 40));
  m.setEvent(1, 4, 2, note(0x34, 0, 0, 0, 1));
  m.setEvent(1, 6, 0, note(NOTE_OFF, 0, 0, 0, 64));
  m.setEvent(2, 1, 0, note(0x42, 0, 0, 0, 50));
  m.setEvent(2, 3, 1, note(0x43, 1, 0, 0, 64));
  m.orderList[1] = 1;
  m.orderList[2] = 2;
  m.orderList[3] = 1;
  m.orderList[4] = 0;
  m.header.tempoWhole = 960;
  m.header.signatureBottom = 16;
  return m;
}

void writeSong(const Module& module, const std::filesystem::path& file, uint16_t iHertz) {
  const std::vector<uint8_t> bytes = moduleFileBytes(module, iHertz, ModuleFileKind::MODULE);
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void writeConfig(const std::filesystem::path& file, uint8_t outputDevice, uint16_t pHertz, uint16_t iHertz) {
  ConfigBlock config = ConfigBlock::shipped();
  config.setOutputDevice(outputDevice);
  config.setPHertz(pHertz);
  config.setIHertz(iHertz);
  std::filesystem::create_directories(file.parent_path());
  auto raw = config.raw();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(raw.data()), std::streamsize(raw.size()));
}

Rendered renderFrames(const std::filesystem::path& file, uint8_t outputDevice, uint16_t pHertz) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Module module;
  uint16_t iHertz = 0;
  // An unreadable module gives no frames, with `channels` left at 1.
  if (readModuleBytes(bytes, module, iHertz) != ReadOutcome::READ) return {};
  Engine engine(module.arena);
  AudioDevices audio;
  engine.bus().attach(&audio);
  const OutputSelection selection = *outputSelectionFor(outputDevice, ConfigBlock::shipped().sbPort());
  engine.selectOutput(selection.kind, selection.port1, selection.port2);
  // Needs the kind and ports that selectOutput has just set.
  audio.configure(engine.deviceKind(), engine.port1(), engine.port2(), pHertz);
  startSong(module, engine, {.pHertz = pHertz, .iHertz = iHertz});
  Rendered r;
  r.channels = audio.channels();
  while (engine.isPlaying()) {
    const uint32_t ran = engine.runTicks(4096);
    // Sized by the ticks that really ran, since the song may end before 4096.
    std::vector<uint8_t> chunk(std::size_t(ran) * std::size_t(r.channels));
    audio.pullFrames(chunk);
    r.frames.insert(r.frames.end(), chunk.begin(), chunk.end());
  }
  const std::array<uint8_t, 2> held = audio.heldFrame();
  // Mono output keeps just the first of the two held values.
  r.held.assign(held.begin(), held.begin() + r.channels);
  return r;
}

}  // namespace rux::test
