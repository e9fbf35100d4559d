/*
 * Turns the bytes of a module or song file into a Module and back, and wraps both directions in
 * the dialogs, messages and exit codes of the program. Loading runs from loadModuleFile or
 * loadModuleForPlayOnly through loadModulePath and loadModuleAt to readModuleBytes, which fills a
 * scratch module that replaces the caller's only on success. Saving rescales the samples first and
 * then lets moduleFileBytes lay out the file. Reader and writer walk the same sequence of records,
 * so a change to one needs the same change in the other.
 */
#include "files/module_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/exit_codes.h"
#include "engine/sample_table.h"
#include "files/byte_reader.h"
#include "files/dos_path.h"
#include "files/file_io.h"
#include "files/load_refusals.h"
#include "files/pattern_file.h"
#include "files/save_dialog.h"
#include "model/arena_layout.h"

namespace rux {

namespace {

// The part of the format byte that is compared with MODULE_FORMAT_VERSION; the top two bits stay
// out of that comparison.
constexpr uint8_t VERSION_BITS = 0x3F;

// Which field of each record holds which field of the module, for reading and for writing.
constexpr auto SONG_FIELDS = [](auto& file, auto& song, auto move) {
  // The direction comes from move, INTO_MEMORY or INTO_FILE, so a field added here is both loaded
  // and saved. The format byte and iHertz are not listed because they have no place in the song
  // header; the callers handle them.
  move(file.songName, song.name);
  move(file.tempoWhole, song.tempoWhole);
  move(file.tempoThousandths, song.tempoThousandths);
  move(file.signatureTop, song.signatureTop);
  move(file.signatureBottom, song.signatureBottom);
  move(file.amigaPeriods, song.amigaPeriods);
  move(file.firstSpeed, song.firstSpeed);
  move(file.firstBpm, song.firstBpm);
  move(file.tickFlags, song.tickFlags);
};

constexpr auto SAMPLE_FIELDS = [](auto& file, auto& slot, auto move) {
  move(file.name, slot.name);
  move(file.length, slot.length);
  move(file.volume, slot.volume);
  move(file.loopStart, slot.loopStart);
  move(file.loopEnd, slot.loopEnd);
  move(file.midiFlags, slot.midiFlags);
  move(file.midiNote, slot.midiNote);
};

void readSampleHeader(ByteReader& in, SampleSlot& slot) {
  in.recordInto<ModuleSampleHeader>(slot, SAMPLE_FIELDS);
  // The file has no field for the applied volume. The data counts as already scaled to the stored
  // volume, which holds because both save paths call rescaleSamples before the bytes are built.
  slot.appliedVolume = slot.volume;
}

void writeSampleHeader(ByteWriter& out, const SampleSlot& slot) {
  out.recordFrom<ModuleSampleHeader>(slot, SAMPLE_FIELDS);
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
  // Where the arena yields fewer than count bytes, zeros make up the rest, so the block keeps the
  // length its header declares and what follows stays in step.
  out.zeros(count - block.size());
}

// A text-list entry of count bytes: the slots' finetunes, or text, which is skipped.
void readTextEntry(ByteReader& in, std::size_t count, SongHeader& song) {
  std::array<uint8_t, FINETUNE_ENTRY_BYTES> entry{};
  if (count != entry.size()) {
    in.skip(count);
    return;
  }
  // The whole entry is consumed before the tag is looked at, so text that happens to have this
  // size is passed over and the next length byte is still found.
  in.read(entry);
  if (std::equal(entry.begin(), entry.begin() + 4, FINETUNE_ENTRY_TAG))
    std::copy(entry.begin() + 4, entry.end(), song.finetunes.begin());
}

// Writes no finetune entry when all finetunes are zero; a reader then leaves the finetunes of its
// module as they were.
void writeTextList(ByteWriter& out, const SongHeader& song) {
  if (std::any_of(song.finetunes.begin(), song.finetunes.end(), [](uint8_t f) { return f != 0; })) {
    // A length byte n stands for n + 1 bytes, which leaves 0 free to end the list.
    out.u8(uint8_t(FINETUNE_ENTRY_BYTES - 1));
    out.bytes(std::span(reinterpret_cast<const uint8_t*>(FINETUNE_ENTRY_TAG), 4));
    out.bytes(std::span(song.finetunes));
  }
  out.u8(0);
}

// N: the highest pattern with rows or a name; the reader blanks every pattern above it.
int storedPatterns(const Module& module) {
  // Pattern 0 is left out because its name is written separately in every file. With rows in
  // pattern 3 and only a name on pattern 7 the result is 7.
  for (int p = PATTERNS - 1; p >= 1; --p)
    if (module.patterns[p].rows != 0 || !module.patterns[p].name.blank()) return p;
  return 0;
}

}  // namespace

int dirSlotOf(ModuleFileKind kind) { return kind == ModuleFileKind::MODULE ? DIR_MODULES : DIR_SONGS; }

// Fills module as it goes, so any outcome but READ can leave it partly changed; callers that need
// the old song pass a scratch module. iHertz is handed over as the file has it, without a range
// check.
ReadOutcome readModuleBytes(std::span<const uint8_t> bytes, Module& module, uint16_t& iHertz) {
  ByteReader in(bytes);
  ModuleFileHeader head{};
  in.record(head);
  // A header cut short is not judged: the file is cut short (and the module filled all the same).
  if (!in.shortRead() && !plausibleModuleHeader(head)) return ReadOutcome::NOT_A_MODULE;
  if ((head.format & VERSION_BITS) > MODULE_FORMAT_VERSION) return ReadOutcome::TOO_NEW;
  const bool withSamples = (head.format & MODULE_FORMAT_SAMPLES) != 0;
  SONG_FIELDS(head, module.header, INTO_MEMORY);
  iHertz = head.iHertz;

  for (SampleSlot& slot : module.samples) {
    readSampleHeader(in, slot);
    // A song file carries the sample headers but no sample data. The lengths must be zero before
    // packSampleBlocks runs, or the blocks would take arena space for data that never comes.
    if (!withSamples) slot.length = 0;
  }
  // Sample blocks are packed downward from the arena's top, in slot order.
  const int32_t lowestSample = packSampleBlocks(module);
  ModuleSongOrder order{};
  in.record(order);
  module.midiPrograms = order.midiPrograms;
  const int stored = order.storedPatterns;
  // Entry 0 of the order list in memory is not in the file: the first stored entry goes to index
  // 1.
  std::copy(order.orderList.begin(), order.orderList.end(), module.orderList.begin() + 1);
  for (uint8_t n = in.u8(); n != 0; n = in.u8()) readTextEntry(in, std::size_t(n) + 1, module.header);
  in.record(module.patterns[0].name);

  // Patterns are packed upward after pattern 0; every one must leave room for the patterns
  // above it, the spare paragraph and the samples.
  for (int p = 1; p < PATTERNS; ++p) {
    PatternSlot& slot = module.patterns[p];
    slot.name = PatternName{};
    slot.rows = 0;
    // Patterns above the stored count have no header in the file, yet they are still placed with
    // zero rows and get their end row.
    if (p <= stored) {
      in.recordInto<ModulePatternHeader>(slot, PATTERN_HEADER_FIELDS);
    }
    // This check has to come before the placing and reading below, which write to the arena and
    // could otherwise run into the sample blocks.
    if (!patternFitsBelow(module, p, lowestSample)) return ReadOutcome::TOO_LARGE;
    placeAfterPrevious(module, p);
    readIntoArena(in, module.arena, toLinear(slot.segment, 0), uint32_t(slot.rows) * PARAGRAPH_BYTES);
    // A row takes one paragraph, so the end row lies rows paragraphs past the start: 64 rows from
    // segment S put it at S + 64.
    module.writeEndRow(Paragraph(slot.segment + slot.rows));
  }
  // The sample data is last in the file, although its place in the arena was fixed before the
  // patterns were read.
  if (withSamples)
    for (const SampleSlot& slot : module.samples) readIntoArena(in, module.arena, slot.dataLinear(), slot.length);
  // Missing bytes are judged only here, after every pattern has been placed; a pattern that does
  // not fit is reported as TOO_LARGE first.
  return in.shortRead() ? ReadOutcome::CUT_SHORT : ReadOutcome::READ;
}

std::vector<uint8_t> moduleFileBytes(const Module& module, uint16_t iHertz, ModuleFileKind kind) {
  const bool withSamples = kind == ModuleFileKind::MODULE;
  ByteWriter out;
  ModuleFileHeader head{};
  SONG_FIELDS(head, module.header, INTO_FILE);
  head.format = uint8_t(MODULE_FORMAT_VERSION | (withSamples ? MODULE_FORMAT_SAMPLES : 0));
  head.iHertz = iHertz;
  out.record(head);
  // The headers go out with their real lengths even for a song; the reader clears them when the
  // samples flag is absent.
  for (const SampleSlot& slot : module.samples) writeSampleHeader(out, slot);
  const int stored = storedPatterns(module);
  ModuleSongOrder order{};
  order.midiPrograms = module.midiPrograms;
  order.storedPatterns = uint8_t(stored);
  std::copy(module.orderList.begin() + 1, module.orderList.end(), order.orderList.begin());
  out.record(order);
  writeTextList(out, module.header);
  out.record(module.patterns[0].name);
  // Empty patterns below the highest stored one are written too, as a header with zero rows,
  // because a pattern's number is only its position in the file.
  for (int p = 1; p <= stored; ++p) {
    const PatternSlot& slot = module.patterns[p];
    out.recordFrom<ModulePatternHeader>(slot, PATTERN_HEADER_FIELDS);
    writeFromArena(out, module.arena, module.rowLinear(p, 0), uint32_t(slot.rows) * PARAGRAPH_BYTES);
  }
  if (withSamples)
    for (const SampleSlot& slot : module.samples) writeFromArena(out, module.arena, slot.dataLinear(), slot.length);
  return std::move(out.data());
}

LoadOutcome loadModulePath(const std::string& dosName, Module& module, ConfigBlock& config,
                           const std::function<void()>& onReading) {
  if (!dosFileExists(dosName)) return LoadOutcome::NOT_FOUND;
  return loadModuleAt(resolveDosPath(dosName), module, config, onReading);
}

LoadOutcome loadModuleAt(const std::filesystem::path& path, Module& module, ConfigBlock& config,
                         const std::function<void()>& onReading) {
  if (!std::filesystem::is_regular_file(path)) return LoadOutcome::NOT_FOUND;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return LoadOutcome::NOT_FOUND;
  // What fits is measured by the sizes the file declares, as it is read.
  if (!songFileMayFit(module, size)) return LoadOutcome::OUT_OF_MEMORY;
  // Called only once the file is known to exist and may fit, so those refusals come without a
  // reading notice.
  if (onReading) onReading();
  std::optional<std::vector<uint8_t>> bytes = readFilePrefix(path, std::size_t(size));
  if (!bytes) return LoadOutcome::NOT_FOUND;
  // The scratch module gets the same arena bounds, so what fits here fits the caller's module.
  // Every early return below leaves module and config untouched.
  Module scratch(module.arena.first(), module.arena.top());
  uint16_t iHertz = 0;
  switch (readModuleBytes(*bytes, scratch, iHertz)) {
    case ReadOutcome::TOO_NEW: return LoadOutcome::TOO_NEW;
    case ReadOutcome::TOO_LARGE: return LoadOutcome::OUT_OF_MEMORY;
    case ReadOutcome::CUT_SHORT: return LoadOutcome::CUT_SHORT;
    case ReadOutcome::NOT_A_MODULE: return LoadOutcome::NOT_A_MODULE;
    case ReadOutcome::READ: break;
  }
  // The master volume is not among the file's fields, so the current setting is carried over
  // before the scratch module takes the old one's place.
  scratch.header.masterVolume = module.header.masterVolume;
  module = std::move(scratch);
  // A rate the IHertz dialog would not take (a file written with a damaged setting) would be
  // stored by the next Save config and refuse the settings file at the next start: such a
  // module plays at the shipped rate.
  config.setIHertz(rateInRange(iHertz) ? iHertz : ConfigBlock::shipped().iHertz());
  return LoadOutcome::LOADED;
}

LoadOutcome loadModuleFile(Module& module, ConfigBlock& config, bool playing, ModuleFileKind kind, UserDialog& dialog,
                           const std::function<void()>& editorReset) {
  if (playing) {
    dialog.messageAndWait(REFUSAL_PLAYING);
    return LoadOutcome::PLAYING;
  }
  const std::string name = dialog.askFileName(dirSlotOf(kind));
  // An empty name ends the load without a message.
  if (name.empty()) return LoadOutcome::NOTHING;
  bool noticeOpen = false;
  const LoadOutcome outcome = loadModulePath(name, module, config, [&] {
    dialog.showNotice(loadingText(name));
    noticeOpen = true;
  });
  // The editor is reset only when the module was really replaced; after a refusal the old song is
  // still there and its editing state still applies.
  if (outcome == LoadOutcome::LOADED && editorReset) editorReset();
  if (noticeOpen) dialog.closeNotice();
  // An outcome without a refusal text, such as LOADED, gives an empty string and shows nothing.
  if (const std::string refusal = loadRefusalText(outcome, name); !refusal.empty()) dialog.messageAndWait(refusal);
  return outcome;
}

std::string loadRefusalText(LoadOutcome outcome, const std::string& name) {
  switch (outcome) {
    case LoadOutcome::NOT_FOUND: return fileNotFoundText(name);
    case LoadOutcome::OUT_OF_MEMORY: return REFUSAL_OUT_OF_MEMORY;
    case LoadOutcome::TOO_NEW: return "Can't load. Update your RUX!";
    case LoadOutcome::CUT_SHORT: return REFUSAL_CUT_SHORT;
    case LoadOutcome::NOT_A_MODULE: return REFUSAL_NOT_A_MODULE;
    default: return "";
  }
}

std::string playOnlyLoadText(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::NOT_FOUND: return "File not found!";
    case LoadOutcome::OUT_OF_MEMORY: return "Out of memory! Can't play.";
    case LoadOutcome::TOO_NEW: return "Can't load. Update your RUX!";
    case LoadOutcome::CUT_SHORT: return "File is cut short! Can't play.";
    case LoadOutcome::NOT_A_MODULE: return "Not a module file! Can't play.";
    default: return "";
  }
}

// Has to cover the same outcomes as playOnlyLoadText, since a failed load prints that text and
// returns this code; an outcome missing here would end as EXIT_OK.
int playOnlyExitCode(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::NOT_FOUND: return EXIT_FILE_NOT_FOUND;
    case LoadOutcome::OUT_OF_MEMORY: return EXIT_SONG_TOO_LARGE;
    case LoadOutcome::TOO_NEW: return EXIT_SONG_TOO_NEW;
    case LoadOutcome::CUT_SHORT: return EXIT_SONG_CUT_SHORT;
    case LoadOutcome::NOT_A_MODULE: return EXIT_NOT_A_SONG;
    default: return EXIT_OK;
  }
}

int loadModuleForPlayOnly(const std::string& dosName, Module& module, ConfigBlock& config, std::ostream& out,
                          const std::function<void()>& editorReset) {
  // No file name means there is nothing to load, which counts as success and leaves the module as
  // it is.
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
  // Must come before moduleFileBytes, which copies the sample data from the arena as it stands.
  rescaleSamples(module, tables);
  return bool(writeFileReplacing(resolveDosPath(dosName), moduleFileBytes(module, iHertz, kind)));
}

bool saveModuleFile(Module& module, uint16_t iHertz, VolumeTables& tables, ModuleFileKind kind, UserDialog& dialog,
                    std::mutex* engineLock) {
  return saveAskedFile(dialog, dirSlotOf(kind), [&] {
    // The lock is taken inside the callback, so it covers the rescaling and the copying of the
    // module but not the whole of saveAskedFile. The returned bytes are a copy and need no lock
    // afterwards. With a null engineLock nothing is locked.
    std::unique_lock<std::mutex> lock;
    if (engineLock) lock = std::unique_lock(*engineLock);
    rescaleSamples(module, tables);
    return moduleFileBytes(module, iHertz, kind);
  });
}

}  // namespace rux
