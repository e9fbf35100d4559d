#include "files/sample_file.h"

#include <mutex>

#include "engine/number_text.h"
#include "engine/sample_table.h"
#include "files/byte_reader.h"
#include "files/dos_path.h"
#include "files/file_io.h"
#include "files/foreign_module.h"
#include "files/load_refusals.h"
#include "files/sample_rate.h"
#include "files/save_dialog.h"

namespace rux {

namespace {

constexpr char SIGNATURE[] = "BJH";
constexpr std::size_t MAX_SAMPLE_BYTES = 0xFFFF;
constexpr std::size_t MAX_SAMPLE_FILE_BYTES = sizeof(SampleFileHeader) + sizeof(SampleFileLoop) + MAX_SAMPLE_BYTES;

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

SampleFileCheck decodeSampleFile(std::span<const uint8_t> bytes, SampleFile& file) {
  ByteReader in(bytes);
  SampleFileHeader header{};
  in.record(header);
  if (bytes.size() <= sizeof(SampleFileHeader) || header.signature != SIGNATURE)
    return SampleFileCheck::NOT_A_SAMPLE_FILE;
  file = SampleFile{};
  file.rate = header.rate;
  file.signedData = header.flags & SAMPLE_FILE_SIGNED;
  if (header.flags & SAMPLE_FILE_LOOP) {
    SampleFileLoop loop{};
    in.record(loop);
    file.loopStart = loop.start;
    file.loopEnd = loop.end;
  }
  if (in.shortRead()) return SampleFileCheck::CUT_SHORT;
  // A sample holds at most 65535 bytes; a larger file gives its beginning.
  file.data = bytes.subspan(in.position(), std::min(in.remaining(), MAX_SAMPLE_BYTES));
  return SampleFileCheck::SAMPLE;
}

std::vector<uint8_t> encodeSampleFile(const Module& module, int slot, uint16_t iHertz) {
  const SampleSlot& s = module.samples[slot];
  ByteWriter out;
  const bool looped = s.loopStart != NO_LOOP;
  out.record(SampleFileHeader{.signature = FileChars<3>::zeroPadded(SIGNATURE), .rate = iHertz,
                              .flags = looped ? SAMPLE_FILE_LOOP : uint8_t(0), .unused = 0});
  if (looped) out.record(SampleFileLoop{.start = s.loopStart, .end = s.loopEnd});
  out.bytes(module.arena.span(s.dataLinear(), s.length));
  return std::move(out.data());
}

void loadSamples(Module& module, Engine& engine, const ConfigBlock& config, EditorState& state, UserDialog& dialog) {
  if (engine.isPlaying()) {
    dialog.messageAndWait(REFUSAL_SAMPLES_PLAYING);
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
      dialog.messageAndWait("Sample number " + slotNumberText(i) + " (" + quotedPath(path) + ") not found!");
      continue;
    }
    dialog.showNotice(loadingText(path));
    auto bytes = readFilePrefix(resolveDosPath(path), MAX_SAMPLE_FILE_BYTES);
    SampleFile file;
    const SampleFileCheck check = bytes ? decodeSampleFile(*bytes, file) : SampleFileCheck::NOT_A_SAMPLE_FILE;
    if (check != SampleFileCheck::SAMPLE) {
      const char* what =
          check == SampleFileCheck::CUT_SHORT ? " is cut short! Can't load." : " is not a ZOL's samplefile.";
      dialog.messageAndWait(quotedPath(path) + what);
      dialog.closeNotice();
      continue;
    }
    SampleLoadRun::Placed placed;
    {
      std::lock_guard lock(engine.mutex());
      placed = load.place(i, file);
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
  int saved = 0;
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    const SampleSlot& slot = module.samples[i];
    if (slot.length == 0) continue;
    std::string name = slot.name.trimmed();
    if (name.empty()) {
      dialog.messageAndWait("No filename for sample number " + slotNumberText(i) + ". Not saved.");
      continue;
    }
    if (saveNamedFile(dialog, config.directory(DIR_SAMPLES) + name,
                      [&] { return encodeSampleFile(module, i, config.iHertz()); }))
      ++saved;
  }
  // One report for the run, not one per file.
  if (saved > 0) dialog.messageAndWait(samplesSavedText(saved));
}

}  // namespace rux
