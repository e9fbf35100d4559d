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

namespace rux::test {

ScratchFolder::ScratchFolder() {
  std::random_device random;
  path = std::filesystem::temp_directory_path() / ("rux-live-" + std::to_string(random()));
  std::filesystem::create_directories(path);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

namespace {

void placeSample(Module& m, int slot, const std::vector<uint8_t>& data, uint16_t loopStart, uint16_t loopEnd) {
  SampleSlot& s = m.samples[slot];
  s.length = uint16_t(data.size());
  s.loopStart = loopStart;
  s.loopEnd = loopEnd;
  Paragraph running = m.arena.top();
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    running = Paragraph(running - m.samples[i].blockParagraphs());
    m.samples[i].segment = running;
  }
  auto bytes = m.arena.span(s.dataLinear(), s.length);
  std::copy(data.begin(), data.end(), bytes.begin());
}

}  // namespace

void layoutPatterns(Module& m, const std::function<int(int pattern)>& rowsOf) {
  Paragraph running = Paragraph(m.patterns[0].segment + 1);
  for (int p = 1; p < PATTERNS; ++p) {
    PatternSlot& slot = m.patterns[p];
    slot.segment = running;
    slot.rows = uint16_t(rowsOf(p));
    for (int r = 0; r < slot.rows; ++r)
      for (int t = 0; t < 4; ++t) m.setEvent(p, r, t, EMPTY_EVENT);
    m.writeEndRow(Paragraph(running + slot.rows));
    running = Paragraph(running + slot.rows + 1);
  }
}

NoteEvent noteEvent(uint8_t note, uint8_t sample, uint8_t volume) {
  NoteEvent e = EMPTY_EVENT;
  e.setNote(note);
  e.setSample(sample);
  e.setVolume(volume);
  return e;
}

Module shortSong(int rows) {
  Module m;
  layoutPatterns(m, [rows](int p) { return p <= 2 ? rows : 0; });
  std::vector<uint8_t> saw(400), burst(300);
  for (std::size_t i = 0; i < saw.size(); ++i) saw[i] = uint8_t(i * 5);
  for (std::size_t i = 0; i < burst.size(); ++i) burst[i] = uint8_t(128 + ((i & 8) ? 90 : -90));
  placeSample(m, 0, saw, 0, 400);
  placeSample(m, 1, burst, NO_LOOP, NO_LOOP);
  m.samples[0].midiFlags = 0x00;
  m.samples[1].midiFlags = 0x02;
  m.samples[0].volume = m.samples[0].appliedVolume = 90;
  m.midiPrograms[0] = 5;
  m.midiPrograms[2] = 33;
  m.setEvent(1, 0, 0, noteEvent(0x40, 0, 64));
  m.setEvent(1, 2, 1, noteEvent(0x47, 1, 40));
  m.setEvent(1, 4, 2, noteEvent(0x34, 0, 1));
  m.setEvent(1, 6, 0, noteEvent(0xFE, 0, 64));
  m.setEvent(2, 1, 0, noteEvent(0x42, 0, 50));
  m.setEvent(2, 3, 1, noteEvent(0x43, 1, 64));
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
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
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
  if (readModuleBytes(bytes, module, iHertz) != ReadOutcome::READ) return {};
  Engine engine(module.arena);
  AudioDevices audio;
  engine.bus().attach(&audio);
  const OutputSelection selection = *outputSelectionFor(outputDevice, ConfigBlock::shipped().sbPort());
  engine.selectOutput(selection.kind, selection.port1, selection.port2);
  audio.configure(engine.deviceKind(), engine.port1(), engine.port2(), pHertz);
  engine.buildVolumeTables(module.header.masterVolume);
  engine.buildStepTables(pHertz, iHertz);
  sendSampleTable(module, engine);
  handOrderTable(module, engine);
  handTempoTable(module.header, engine, pHertz);
  const PlayTiming t = sampledTiming(module.header, pHertz);
  engine.engineStart(0, t.rowLength, t.timerDivisor, t.clockDivisor, t.tickLength, 0, t.scopeStep);
  Rendered r;
  r.channels = audio.channels();
  while (engine.isPlaying()) {
    const uint32_t ran = engine.runTicks(4096);
    std::vector<uint8_t> chunk(std::size_t(ran) * std::size_t(r.channels));
    audio.pullFrames(chunk);
    r.frames.insert(r.frames.end(), chunk.begin(), chunk.end());
  }
  const std::array<uint8_t, 2> held = audio.heldFrame();
  r.held.assign(held.begin(), held.begin() + r.channels);
  return r;
}

}  // namespace rux::test
