#pragma once
// Module files (".RXM", directory slot DIR_MODULES) and song files (".RXS", DIR_SONGS): the
// whole module, the song file without its sample data. Little-endian; names are padded with
// spaces and have no length byte. The layout is the records below, in this order:
// ModuleFileHeader, 32 ModuleSampleHeaders, ModuleSongOrder, the text list, pattern 0's
// name, the stored patterns (each a ModulePatternHeader and its rows), and in modules the
// sample data.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/tables.h"
#include "files/file_record.h"
#include "model/config_block.h"
#include "model/module.h"
#include "model/user_dialog.h"

namespace rux {

inline constexpr uint8_t MODULE_FORMAT_VERSION = 1;
inline constexpr uint8_t MODULE_FORMAT_SAMPLES = 0x80;

// Offset 0: the song.
struct ModuleFileHeader {
  SongName songName;
  // Bits 0..5 the format version (0 and 1 are read), bit 7 sample data follow (modules), bit
  // 6 not interpreted.
  uint8_t format;
  uint8_t amigaPeriods;  // SongHeader::amigaPeriods; 0 in the files of the DOS program
  // SongHeader::firstSpeed, firstBpm and tickFlags (songs on their own ticks), 0 in others.
  uint8_t firstSpeed;
  uint8_t firstBpm;
  uint8_t tickFlags;
  Reserved<4> reserved;
  WordLE tempoWhole;
  WordLE tempoThousandths;
  WordLE iHertz;  // the rate of the sample data
  uint8_t signatureTop;
  uint8_t signatureBottom;
};
static_assert(sizeof(ModuleFileHeader) == 49);
static_assert(offsetof(ModuleFileHeader, format) == 32 && offsetof(ModuleFileHeader, amigaPeriods) == 33);
static_assert(offsetof(ModuleFileHeader, firstSpeed) == 34 && offsetof(ModuleFileHeader, tickFlags) == 36);
static_assert(offsetof(ModuleFileHeader, tempoWhole) == 41 && offsetof(ModuleFileHeader, tempoThousandths) == 43);
static_assert(offsetof(ModuleFileHeader, iHertz) == 45 && offsetof(ModuleFileHeader, signatureTop) == 47);
static_assert(offsetof(ModuleFileHeader, signatureBottom) == 48);

// A module or song file of any version holds a tempo and a signature the song window takes
// (a tempo of 0 would make a row last for ever). Other files (another tracker's, random bytes,
// zeros) have no such header.
inline bool plausibleModuleHeader(const ModuleFileHeader& head) {
  auto inRange = [](unsigned value, unsigned low, unsigned high) { return value >= low && value <= high; };
  return inRange(head.tempoWhole, LOWEST_TEMPO, HIGHEST_TEMPO) && head.tempoThousandths <= HIGHEST_THOUSANDTHS &&
         inRange(head.signatureTop, 1, HIGHEST_SIGNATURE) && inRange(head.signatureBottom, 1, HIGHEST_SIGNATURE);
}

// Offset 49: sample slots 0..31, the fields of SampleSlot without segment and appliedVolume.
struct ModuleSampleHeader {
  SampleName name;
  WordLE length;
  uint8_t volume;
  WordLE loopStart;
  WordLE loopEnd;
  uint8_t midiFlags;
  uint8_t midiNote;
};
static_assert(sizeof(ModuleSampleHeader) == 21);
static_assert(offsetof(ModuleSampleHeader, length) == 12 && offsetof(ModuleSampleHeader, volume) == 14);
static_assert(offsetof(ModuleSampleHeader, loopStart) == 15 && offsetof(ModuleSampleHeader, loopEnd) == 17);
static_assert(offsetof(ModuleSampleHeader, midiFlags) == 19 && offsetof(ModuleSampleHeader, midiNote) == 20);

// Offset 721: the MIDI programs of channels 1..16, N and the order list. Patterns 1..N are
// stored; the reader gives every pattern above N zero rows and a blank name.
struct ModuleSongOrder {
  std::array<uint8_t, MIDI_CHANNELS> midiPrograms;
  uint8_t storedPatterns;
  std::array<uint8_t, ORDER_POSITIONS> orderList;  // positions 1..255
};
static_assert(sizeof(ModuleSongOrder) == 272);
static_assert(offsetof(ModuleSongOrder, storedPatterns) == 16 && offsetof(ModuleSongOrder, orderList) == 17);
inline constexpr std::size_t MODULE_SONG_ORDER_AT =
    sizeof(ModuleFileHeader) + SAMPLE_SLOTS * sizeof(ModuleSampleHeader);
static_assert(MODULE_SONG_ORDER_AT == 721);

// Offset 993: the text list, entries of a count byte n (1..255) and n + 1 bytes ended by a 0
// byte. The DOS program skips every entry; RUX writes one entry only, for a song on its own
// ticks whose slots have finetunes: FINETUNE_ENTRY_TAG and SongHeader::finetunes (32 bytes).
// Then pattern 0's name (a PatternName), and for each
// stored pattern 1..N its header and rows × 16 bytes of rows, row 0 first, without the endRow.
inline constexpr std::size_t MODULE_TEXT_LIST_AT = MODULE_SONG_ORDER_AT + sizeof(ModuleSongOrder);
static_assert(MODULE_TEXT_LIST_AT == 993);
inline constexpr char FINETUNE_ENTRY_TAG[] = "FINE";
inline constexpr std::size_t FINETUNE_ENTRY_BYTES = 4 + SAMPLE_SLOTS;
struct ModulePatternHeader {
  PatternName name;
  WordLE rows;
};
static_assert(sizeof(ModulePatternHeader) == 12 && offsetof(ModulePatternHeader, rows) == 10);
// Last, in modules only: the sample data of slots 0..31, length bytes each, already scaled by
// the slot's volume.

enum class ModuleFileKind { MODULE, SONG };
// The directory slot of the kind's files: DIR_MODULES, DIR_SONGS.
int dirSlotOf(ModuleFileKind kind);

// What became of a load; the module in memory changed only for LOADED.
enum class LoadOutcome {
  LOADED,
  NOTHING,        // no name given
  PLAYING,        // refused while music plays
  NOT_FOUND,      // the file does not exist or cannot be read
  OUT_OF_MEMORY,  // what the file declares does not fit the memory (or the file is far larger)
  TOO_NEW,        // a format version above 1
  CUT_SHORT,      // the file ends before the bytes its own fields declare
  NOT_A_MODULE,   // the file's header is no module's or song's
};

// The outcome of reading a file's bytes into a module.
enum class ReadOutcome { READ, TOO_NEW, TOO_LARGE, CUT_SHORT, NOT_A_MODULE };

// Reads a module or song file into module (a fresh one: it is filled completely, its arena
// bounds are kept) and gives the file's IHertz. A file that ends before its header, its text
// list, its patterns' rows or its sample data do is CUT_SHORT: the module is still filled
// completely (what the file lacks reads as zero), but a load refuses it. A file whose
// patterns and samples do not fit the arena is TOO_LARGE, and nothing is then ever written
// outside the arena, a pattern or a slot's block. One whose header holds what no song holds
// is NOT_A_MODULE.
ReadOutcome readModuleBytes(std::span<const uint8_t> bytes, Module& module, uint16_t& iHertz);

// The file for the module as it is in memory (its sample data as scaled now).
std::vector<uint8_t> moduleFileBytes(const Module& module, uint16_t iHertz, ModuleFileKind kind);

// Loads a named file (typed the DOS way) into module: the memory test against the free
// memory of the module now in memory, then the version test; only a file that passes both and
// is whole is read into a scratch module and moved into module (the master volume stays), and
// config takes its IHertz. onReading runs when the file is about to be read (the loading notice).
LoadOutcome loadModulePath(const std::string& dosName, Module& module, ConfigBlock& config,
                           const std::function<void()>& onReading = {});
// The same for a Linux path, byte for byte, as the tools take their arguments: no DOS name
// rules.
LoadOutcome loadModuleAt(const std::filesystem::path& path, Module& module, ConfigBlock& config,
                         const std::function<void()>& onReading = {});
// What RUX says of a load of the file name that came to outcome (empty: nothing to say).
std::string loadRefusalText(LoadOutcome outcome, const std::string& name);

// File/Load module and File/Load song in the editor: the playing refusal, the file prompt,
// the loading notice and every refusal's message through dialog. After a load, editorReset
// runs (the caller's: the editor's cursors, buildStepTables with the new IHertz and
// sendSampleTable) before the notice closes.
LoadOutcome loadModuleFile(Module& module, ConfigBlock& config, bool playing, ModuleFileKind kind, UserDialog& dialog,
                           const std::function<void()>& editorReset);

// Play-only mode (/Pfile): the same load without prompt or windows. Returns EXIT_OK when it
// loaded (or the path is empty: nothing is loaded), else the exit code (EXIT_FILE_NOT_FOUND,
// EXIT_SONG_TOO_LARGE, EXIT_SONG_TOO_NEW, EXIT_SONG_CUT_SHORT, EXIT_NOT_A_SONG) after writing the refusal's
// line to out.
int loadModuleForPlayOnly(const std::string& dosName, Module& module, ConfigBlock& config, std::ostream& out,
                          const std::function<void()>& editorReset);
// The line play-only mode writes for a refused load ("" for the others).
std::string playOnlyLoadText(LoadOutcome outcome);
int playOnlyExitCode(LoadOutcome outcome);

// Writes the module to a file so that a failure keeps the old file: rescaleSamples first
// (so the stored volume is the factor the stored data carries), then the replacing write.
bool writeModuleFile(const std::string& dosName, Module& module, uint16_t iHertz, VolumeTables& tables,
                     ModuleFileKind kind);

// File/Save module and File/Save song: the file prompt, the overwrite question, the saving
// notice, and "Can't create file ..." when the write fails. True when the file was written.
// Saving is allowed while music plays: engineLock, when given, is held while the samples are
// rescaled and the file's bytes are made (never across the prompt or the write).
bool saveModuleFile(Module& module, uint16_t iHertz, VolumeTables& tables, ModuleFileKind kind, UserDialog& dialog,
                    std::mutex* engineLock = nullptr);

}  // namespace rux
