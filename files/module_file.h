#pragma once
// Module files (".RXM", directory slot DIR_MODULES) and song files (".RXS", DIR_SONGS): the
// whole module, the song file without its sample data. Byte-packed, little-endian, names
// padded with spaces and without a length byte.
//
//   offset  size     field
//   0       32       song name
//   32      1        format: bits 0..5 version (0 and 1 are read), bit 7 sample data present
//                    (modules), bit 6 not interpreted
//   33      8        reserved (written as 0)
//   41      2        tempoWhole
//   43      2        tempoThousandths
//   45      2        IHertz of the sample data
//   47      1        signatureTop
//   48      1        signatureBottom
//   49      32 × 21  sample headers of slots 0..31:
//                      +0 name (12)  +12 length (2)  +14 volume (1)  +15 loop start (2)
//                      +17 loop end (2)  +19 midiFlags (1)  +20 midiNote (1)
//   721     16       midiPrograms of channels 1..16
//   737     1        N: patterns 1..N are stored
//   738     255      order list, positions 1..255
//   993     ...      text list: entries of a count byte n (1..255) and n + 1 bytes, ended
//                    by a 0 byte (skipped when read, written empty)
//   then    10       name of pattern 0 (the "End" pattern)
//   then    ...      patterns 1..N: name (10), row count R (2), R × 16 bytes of rows
//   then    ...      only with bit 7: the sample data of slots 0..31, length bytes each,
//                    already scaled by the slot's volume
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/tables.h"
#include "model/config_block.h"
#include "model/module.h"
#include "model/user_dialog.h"

namespace rux {

inline constexpr uint8_t MODULE_FORMAT_VERSION = 1;
inline constexpr uint8_t MODULE_FORMAT_SAMPLES = 0x80;

enum class ModuleFileKind { MODULE, SONG };

// What became of a load; the module in memory changed only for LOADED.
enum class LoadOutcome {
  LOADED,
  NOTHING,        // no name given
  PLAYING,        // refused while music plays
  NOT_FOUND,      // the file does not exist or cannot be read
  OUT_OF_MEMORY,  // the file, or what it declares, does not fit the free memory
  TOO_NEW,        // a format version above 1
};

// The outcome of reading a file's bytes into a module.
enum class ReadOutcome { READ, TOO_NEW, TOO_LARGE };

// Reads a module or song file into module (a fresh one: it is filled completely, its arena
// bounds are kept) and gives the file's IHertz. What a short file lacks reads as zero; a file
// whose patterns and samples do not fit the arena is TOO_LARGE, and nothing is then ever
// written outside the arena, a pattern or a slot's block.
ReadOutcome readModuleBytes(std::span<const uint8_t> bytes, Module& module, uint16_t& iHertz);

// The file for the module as it is in memory (its sample data as scaled now).
std::vector<uint8_t> moduleFileBytes(const Module& module, uint16_t iHertz, ModuleFileKind kind);

// Loads a named file (typed the DOS way) into module: the memory test against the free
// memory of the module now in memory, then the version test; only a file that passes both is
// read into a scratch module and moved into module (the master volume stays), and config
// takes its IHertz. onReading runs when the file is about to be read (the loading notice).
LoadOutcome loadModulePath(const std::string& dosName, Module& module, ConfigBlock& config,
                           const std::function<void()>& onReading = {});

// File/Load module and File/Load song in the editor: the playing refusal, the file prompt,
// the loading notice and every refusal's message through dialog. After a load, editorReset
// runs (the caller's: the editor's cursors, buildStepTables with the new IHertz and
// sendSampleTable) before the notice closes.
LoadOutcome loadModuleFile(Module& module, ConfigBlock& config, bool playing, ModuleFileKind kind,
                           UserDialog& dialog, const std::function<void()>& editorReset);

// Play-only mode (/Pfile): the same load without prompt or windows. Returns EXIT_OK when it
// loaded (or the path is empty: nothing is loaded), else the exit code (EXIT_FILE_NOT_FOUND,
// EXIT_SONG_TOO_LARGE, EXIT_SONG_TOO_NEW) after writing the refusal's line to out.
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
