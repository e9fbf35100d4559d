#include "files/sample_file.h"

#include <mutex>

#include "engine/number_text.h"
#include "engine/sample_table.h"
#include "files/byte_reader.h"
#include "files/dos_path.h"
#include "files/file_io.h"
#include "files/foreign_module.h"
#include "files/sample_rate.h"
#include "files/save_dialog.h"

namespace rux {

namespace {

constexpr char SIGNATURE[] = "BJH";
constexpr std::size_t HEADER_BYTES = 7;
constexpr std::size_t LOOP_BYTES = 4;
constexpr uint8_t FLAG_LOOP = 0x01;
constexpr uint8_t FLAG_SIGNED = 0x80;
constexpr std::size_t MAX_SAMPLE_BYTES = 0xFFFF;

std::string slotNumberText(int slot) { return hexByteText(uint8_t(slot)); }

}  // namespace

SampleLoadRun::SampleLoadRun(Module& module, uint16_t iHertz) : module_(module), iHertz_(iHertz), stack_(module) {}

void SampleLoadRun::resetSlot(int i) {
  SampleSlot& slot = module_.samples[i];
  SampleName name = slot.name;
  slot = SampleSlot{};
  slot.name = name;
  slot.midiFlags = uint8_t(i & MIDI_CHANNEL_BITS);
  stack_.placeEmpty(i);
}

SampleLoadRun::Placed SampleLoadRun::place(int i, const SampleFile& file) {
  SampleSlot& slot = module_.samples[i];
  uint32_t length = uint32_t(file.data.size());
  if (!stack_.placeBlock(i, length)) return Placed::NO_ROOM;
  slot.length = uint16_t(length);
  auto data = module_.arena.span(slot.dataLinear(), length);
  std::copy(file.data.begin(), file.data.end(), data.begin());
  if (file.signedData)
    for (uint8_t& b : data) b ^= 0x80;
  slot.loopStart = file.loopStart;
  slot.loopEnd = file.loopEnd;
  bool cut = convertSlotRate(module_.arena, slot, file.rate, iHertz_, stack_.room(i));
  stack_.continueBelow(i);
  return cut ? Placed::CUT : Placed::FITS;
}

std::optional<SampleFile> decodeSampleFile(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  if (bytes.size() <= HEADER_BYTES || in.text(3) != SIGNATURE) return std::nullopt;
  SampleFile file;
  file.rate = in.u16le();
  uint8_t flags = in.u8();
  in.skip(1);
  file.signedData = flags & FLAG_SIGNED;
  if (flags & FLAG_LOOP) {
    file.loopStart = in.u16le();
    file.loopEnd = in.u16le();
  }
  // A sample holds at most 65535 bytes; a larger file gives its beginning.
  std::size_t start = std::min(in.position(), bytes.size());
  file.data = bytes.subspan(start, std::min(bytes.size() - start, MAX_SAMPLE_BYTES));
  return file;
}

std::vector<uint8_t> encodeSampleFile(const Module& module, int slot, uint16_t iHertz) {
  const SampleSlot& s = module.samples[slot];
  ByteWriter out;
  out.text(SIGNATURE);
  out.u16le(iHertz);
  if (s.loopStart == NO_LOOP) {
    out.u8(0);
    out.u8(0);
  } else {
    out.u8(FLAG_LOOP);
    out.u8(0);
    out.u16le(s.loopStart);
    out.u16le(s.loopEnd);
  }
  out.bytes(module.arena.span(s.dataLinear(), s.length));
  return std::move(out.data());
}

void loadSamples(Module& module, Engine& engine, const ConfigBlock& config, EditorState& state, UserDialog& dialog) {
  if (engine.isPlaying()) {
    dialog.messageAndWait("Can't load samples while playing!");
    return;
  }
  SampleLoadRun load(module, config.iHertz());
  bool cutShown = false;
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    {
      std::lock_guard lock(engine.mutex());
      load.resetSlot(i);
    }
    std::string name = module.samples[i].name.trimmed();
    if (name.empty()) continue;
    std::string path = config.directory(DIR_SAMPLES) + name;
    if (!dosFileExists(path)) {
      dialog.messageAndWait("Sample number " + slotNumberText(i) + " (\"" + path + "\") not found!");
      continue;
    }
    dialog.showNotice(loadingText(path));
    auto bytes = readFilePrefix(resolveDosPath(path), HEADER_BYTES + LOOP_BYTES + MAX_SAMPLE_BYTES);
    std::optional<SampleFile> file;
    if (bytes) file = decodeSampleFile(*bytes);
    if (!file) {
      dialog.messageAndWait("\"" + path + "\" is not a ZOL's samplefile.");
      dialog.closeNotice();
      continue;
    }
    SampleLoadRun::Placed placed;
    {
      std::lock_guard lock(engine.mutex());
      placed = load.place(i, *file);
    }
    if (placed == SampleLoadRun::Placed::NO_ROOM)
      dialog.messageAndWait("Out of memory! Can't load sample number " + slotNumberText(i) + ".");
    if (placed == SampleLoadRun::Placed::CUT && !cutShown) {
      dialog.messageAndWait(MESSAGE_CUT_SAMPLES);
      cutShown = true;
    }
    dialog.closeNotice();
  }
  std::lock_guard lock(engine.mutex());
  engine.buildVolumeTables(module.header.masterVolume);
  state.refreshMask |= REFRESH_FREE_MEMORY;
  sendSampleTable(module, engine);
  rescaleSamples(module, engine.volumes);
  state.akaiLoaded = false;
}

void saveSamples(const Module& module, const ConfigBlock& config, UserDialog& dialog) {
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    const SampleSlot& slot = module.samples[i];
    if (slot.length == 0) continue;
    std::string name = slot.name.trimmed();
    if (name.empty()) {
      dialog.messageAndWait("No filename for sample number " + slotNumberText(i) + ". Not saved.");
      continue;
    }
    saveNamedFile(dialog, config.directory(DIR_SAMPLES) + name, [&] { return encodeSampleFile(module, i, config.iHertz()); });
  }
}

}  // namespace rux
