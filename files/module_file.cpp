#include "files/module_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/exit_codes.h"
#include "engine/sample_table.h"
#include "files/byte_reader.h"
#include "files/dos_path.h"
#include "files/file_io.h"
#include "files/save_dialog.h"

namespace rux {

namespace {

constexpr std::size_t RESERVED_BYTES = 8;
constexpr uint8_t VERSION_BITS = 0x3F;

int dirSlotFor(ModuleFileKind kind) { return kind == ModuleFileKind::MODULE ? DIR_MODULES : DIR_SONGS; }

template <std::size_t N>
void readName(ByteReader& in, FixedText<N>& name) {
  name.assign(in.text(N));
}

void readSampleHeader(ByteReader& in, SampleSlot& slot) {
  readName(in, slot.name);
  slot.length = in.u16le();
  slot.volume = in.u8();
  slot.loopStart = in.u16le();
  slot.loopEnd = in.u16le();
  slot.midiFlags = in.u8();
  slot.midiNote = in.u8();
  slot.appliedVolume = slot.volume;
}

void writeSampleHeader(ByteWriter& out, const SampleSlot& slot) {
  out.text(slot.name.str());
  out.u16le(slot.length);
  out.u8(slot.volume);
  out.u16le(slot.loopStart);
  out.u16le(slot.loopEnd);
  out.u8(slot.midiFlags);
  out.u8(slot.midiNote);
}

// Copies count bytes of the file into the arena at linear (inside the arena: the caller has
// checked that the block fits); what the file lacks reads as zero.
void readIntoArena(ByteReader& in, MemoryArena& arena, uint32_t linear, uint32_t count) {
  std::span<uint8_t> block = arena.span(linear, count);
  std::fill(block.begin(), block.end(), uint8_t(0));
  in.read(block);
}

void writeFromArena(ByteWriter& out, const MemoryArena& arena, uint32_t linear, uint32_t count) {
  std::span<const uint8_t> block = arena.span(linear, count);
  out.bytes(block);
  out.zeros(count - block.size());
}

// N: the highest pattern with rows or a name; the reader blanks every pattern above it.
int storedPatterns(const Module& module) {
  for (int p = PATTERNS - 1; p >= 1; --p)
    if (module.patterns[p].rows != 0 || !module.patterns[p].name.blank()) return p;
  return 0;
}

}  // namespace

ReadOutcome readModuleBytes(std::span<const uint8_t> bytes, Module& module, uint16_t& iHertz) {
  ByteReader in(bytes);
  SongHeader& h = module.header;
  readName(in, h.name);
  const uint8_t format = in.u8();
  if ((format & VERSION_BITS) > MODULE_FORMAT_VERSION) return ReadOutcome::TOO_NEW;
  const bool withSamples = (format & MODULE_FORMAT_SAMPLES) != 0;
  in.skip(RESERVED_BYTES);
  h.tempoWhole = in.u16le();
  h.tempoThousandths = in.u16le();
  iHertz = in.u16le();
  h.signatureTop = in.u8();
  h.signatureBottom = in.u8();

  // Sample blocks are packed downward from the arena's top, in slot order.
  int32_t running = module.arena.top();
  for (SampleSlot& slot : module.samples) {
    readSampleHeader(in, slot);
    if (!withSamples) slot.length = 0;
    running -= int32_t(slot.blockParagraphs());
    slot.segment = Paragraph(std::max(running, 0));
  }
  const int32_t lowestSample = running;
  for (uint8_t& program : module.midiPrograms) program = in.u8();
  const int stored = in.u8();
  for (int i = 1; i <= ORDER_POSITIONS; ++i) module.orderList[i] = in.u8();
  for (uint8_t n = in.u8(); n != 0; n = in.u8()) in.skip(std::size_t(n) + 1);
  readName(in, module.patterns[0].name);

  // Patterns are packed upward after pattern 0; every one must leave room for the patterns
  // above it, the spare paragraph and the samples.
  running = module.patterns[0].segment + 1;
  for (int p = 1; p < PATTERNS; ++p) {
    PatternSlot& slot = module.patterns[p];
    slot.name = PatternName{};
    slot.rows = 0;
    if (p <= stored) {
      readName(in, slot.name);
      slot.rows = in.u16le();
    }
    const int32_t patternsAbove = PATTERNS - 1 - p;
    if (running + slot.rows + 1 + patternsAbove + 1 > lowestSample) return ReadOutcome::TOO_LARGE;
    slot.segment = Paragraph(running);
    readIntoArena(in, module.arena, toLinear(slot.segment, 0), uint32_t(slot.rows) * PARAGRAPH_BYTES);
    module.writeEndRow(Paragraph(slot.segment + slot.rows));
    running += slot.rows + 1;
  }
  if (withSamples)
    for (const SampleSlot& slot : module.samples) readIntoArena(in, module.arena, slot.dataLinear(), slot.length);
  return ReadOutcome::READ;
}

std::vector<uint8_t> moduleFileBytes(const Module& module, uint16_t iHertz, ModuleFileKind kind) {
  const bool withSamples = kind == ModuleFileKind::MODULE;
  const SongHeader& h = module.header;
  ByteWriter out;
  out.text(h.name.str());
  out.u8(uint8_t(MODULE_FORMAT_VERSION | (withSamples ? MODULE_FORMAT_SAMPLES : 0)));
  out.zeros(RESERVED_BYTES);
  out.u16le(h.tempoWhole);
  out.u16le(h.tempoThousandths);
  out.u16le(iHertz);
  out.u8(uint8_t(h.signatureTop));
  out.u8(uint8_t(h.signatureBottom));
  for (const SampleSlot& slot : module.samples) writeSampleHeader(out, slot);
  out.bytes(module.midiPrograms);
  const int stored = storedPatterns(module);
  out.u8(uint8_t(stored));
  out.bytes(std::span<const uint8_t>(module.orderList).subspan(1));
  out.u8(0);  // an empty text list
  out.text(module.patterns[0].name.str());
  for (int p = 1; p <= stored; ++p) {
    const PatternSlot& slot = module.patterns[p];
    out.text(slot.name.str());
    out.u16le(slot.rows);
    writeFromArena(out, module.arena, module.rowLinear(p, 0), uint32_t(slot.rows) * PARAGRAPH_BYTES);
  }
  if (withSamples)
    for (const SampleSlot& slot : module.samples) writeFromArena(out, module.arena, slot.dataLinear(), slot.length);
  return std::move(out.data());
}

LoadOutcome loadModulePath(const std::string& dosName, Module& module, ConfigBlock& config,
                           const std::function<void()>& onReading) {
  if (!dosFileExists(dosName)) return LoadOutcome::NOT_FOUND;
  const std::filesystem::path path = resolveDosPath(dosName);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return LoadOutcome::NOT_FOUND;
  // The test uses the free memory of the module now in memory.
  if (size / PARAGRAPH_BYTES > uintmax_t(std::max(module.freeParagraphs(), 0))) return LoadOutcome::OUT_OF_MEMORY;
  if (onReading) onReading();
  std::optional<std::vector<uint8_t>> bytes = readFilePrefix(path, std::size_t(size));
  if (!bytes) return LoadOutcome::NOT_FOUND;
  Module scratch(module.arena.first(), module.arena.top());
  uint16_t iHertz = 0;
  switch (readModuleBytes(*bytes, scratch, iHertz)) {
    case ReadOutcome::TOO_NEW: return LoadOutcome::TOO_NEW;
    case ReadOutcome::TOO_LARGE: return LoadOutcome::OUT_OF_MEMORY;
    case ReadOutcome::READ: break;
  }
  scratch.header.masterVolume = module.header.masterVolume;
  module = std::move(scratch);
  config.setIHertz(iHertz);
  return LoadOutcome::LOADED;
}

LoadOutcome loadModuleFile(Module& module, ConfigBlock& config, bool playing, ModuleFileKind kind,
                           UserDialog& dialog, const std::function<void()>& editorReset) {
  if (playing) {
    dialog.messageAndWait("Can't load while playing!");
    return LoadOutcome::PLAYING;
  }
  const std::string name = dialog.askFileName(dirSlotFor(kind));
  if (name.empty()) return LoadOutcome::NOTHING;
  bool noticeOpen = false;
  const LoadOutcome outcome = loadModulePath(name, module, config, [&] {
    dialog.showNotice(loadingText(name));
    noticeOpen = true;
  });
  if (outcome == LoadOutcome::LOADED && editorReset) editorReset();
  if (noticeOpen) dialog.closeNotice();
  switch (outcome) {
    case LoadOutcome::NOT_FOUND: dialog.messageAndWait("File \"" + name + "\" not found!"); break;
    case LoadOutcome::OUT_OF_MEMORY: dialog.messageAndWait("Out of memory! Can't load."); break;
    case LoadOutcome::TOO_NEW: dialog.messageAndWait("Can't load. Update your RUX!"); break;
    default: break;
  }
  return outcome;
}

std::string playOnlyLoadText(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::NOT_FOUND: return "File not found!";
    case LoadOutcome::OUT_OF_MEMORY: return "Out of memory! Can't play.";
    case LoadOutcome::TOO_NEW: return "Can't load. Update your RUX!";
    default: return "";
  }
}

int playOnlyExitCode(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::NOT_FOUND: return EXIT_FILE_NOT_FOUND;
    case LoadOutcome::OUT_OF_MEMORY: return EXIT_SONG_TOO_LARGE;
    case LoadOutcome::TOO_NEW: return EXIT_SONG_TOO_NEW;
    default: return EXIT_OK;
  }
}

int loadModuleForPlayOnly(const std::string& dosName, Module& module, ConfigBlock& config, std::ostream& out,
                          const std::function<void()>& editorReset) {
  if (dosName.empty()) return EXIT_OK;
  const LoadOutcome outcome = loadModulePath(dosName, module, config);
  if (outcome == LoadOutcome::LOADED) {
    if (editorReset) editorReset();
    return EXIT_OK;
  }
  out << playOnlyLoadText(outcome) << "\n" << std::flush;
  return playOnlyExitCode(outcome);
}

bool writeModuleFile(const std::string& dosName, Module& module, uint16_t iHertz, VolumeTables& tables,
                     ModuleFileKind kind) {
  rescaleSamples(module, tables);
  return writeFileReplacing(resolveDosPath(dosName), moduleFileBytes(module, iHertz, kind));
}

bool saveModuleFile(Module& module, uint16_t iHertz, VolumeTables& tables, ModuleFileKind kind, UserDialog& dialog,
                    std::mutex* engineLock) {
  return saveAskedFile(dialog, dirSlotFor(kind), [&] {
    std::unique_lock<std::mutex> lock;
    if (engineLock) lock = std::unique_lock(*engineLock);
    rescaleSamples(module, tables);
    return moduleFileBytes(module, iHertz, kind);
  });
}

}  // namespace rux
