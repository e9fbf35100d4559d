#pragma once
// Modules of other trackers: STM and MTM (PC) and MOD (Amiga). Each reader is a pure
// conversion from the file's bytes into a scratch Module; the File menu's flow around it asks
// for the file, shows RUX's messages and replaces the live module only when the import goes
// ahead, so a refused import leaves the module as it was.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "files/load_refusals.h"
#include "files/sample_rate.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "model/user_dialog.h"

namespace rux {

enum class ForeignFormat : uint8_t { STM, MTM, MOD };

// The directory slot of a format's files (DIR_STM, DIR_MTM, DIR_MOD), whose shipped extension
// is the format's (".STM", ".MTM", ".MOD").
int dirSlotOf(ForeignFormat format);

// How a conversion ended: a song, whole (CLEAN) or lacking what the file could not give
// (DAMAGED: sample data missing, a period no note has, "Error while converting."), or a refusal
// and its reason, the scratch module then of no use.
enum class ImportCode : uint8_t { CLEAN, DAMAGED, OUT_OF_MEMORY, CUT_SHORT, OTHER_KIND };

// How every message about data an import could not convert begins (a period no note has,
// sample data missing): the import goes on, with a damaged song.
inline constexpr char MESSAGE_CONVERSION_ERROR[] = "Error while converting.";
// A sample cut because the free memory did not hold it, or because a slot holds no more.
inline constexpr char MESSAGE_CUT_SAMPLES[] = "Out of memory! You must use smaller IHertz. Sample(s) loaded partly.";
inline constexpr char MESSAGE_LONG_SAMPLES[] = "Sample(s) longer than a slot holds at this IHertz: loaded partly.";
// Sample data that the file ends before: the first slot it lacks them for, and how many bytes.
std::string sampleDataMissingText(int slot, uint32_t missing);

class ImportResult {
 public:
  ImportCode code = ImportCode::CLEAN;
  // What RUX says on the way, in order; a refusal's text comes last.
  std::vector<std::string> messages;
  // The rate of the imported sample data, the new IHertz.
  uint16_t iHertz = 0;

  bool accepted() const { return code == ImportCode::CLEAN || code == ImportCode::DAMAGED; }
  // A refusal for lack of memory or of bytes, with its text; or of another kind, with the text
  // that says what the file is.
  ImportResult& refuse(ImportCode reason);
  ImportResult& refuse(const std::string& otherKind);
  // The song lacks what the file could not give: the first such message is said.
  void damaged(const std::string& message);
  // A sample grew past the room there is, or past a slot's length, and was cut: each said once
  // an import.
  void samplesCut(SampleCut cut);

 private:
  bool damageSaid_ = false;
  bool cutSaid_ = false;
  bool longSaid_ = false;
};

// A scratch module for an import into live: empty, with live's arena bounds, and with live's
// MIDI programs, which only an MTM import changes (and then only some of them).
Module scratchModuleFor(const Module& live);

// The conversions, into an empty scratch module. iHertz is the rate the STM and MTM samples
// are converted to; a MOD brings its own (8448).
ImportResult convertStm(std::span<const uint8_t> file, ForeignFormat format, uint16_t iHertz, Module& module);
ImportResult convertMod(std::span<const uint8_t> file, Module& module);
ImportResult convertForeignModule(ForeignFormat format, std::span<const uint8_t> file, uint16_t iHertz, Module& module);

// The foreign format a file extension (".STM", ".mtm", ...) names, case-insensitively.
std::optional<ForeignFormat> foreignFormatFor(const std::string& extension);

// How an import ended. Every outcome but IMPORTED and NOTHING (no file named) has been told
// through the dialog; DAMAGED replaced the module too, with a song that lacks what the file
// could not give. REFUSED: a file of another kind.
enum class ImportOutcome : uint8_t {
  IMPORTED,
  DAMAGED,
  NOTHING,
  PLAYING,
  NOT_FOUND,
  OUT_OF_MEMORY,
  CUT_SHORT,
  REFUSED
};
inline bool moduleImported(ImportOutcome outcome) {
  return outcome == ImportOutcome::IMPORTED || outcome == ImportOutcome::DAMAGED;
}

// File/Load PC's STM, Load PC's MTM and Load Amiga's MOD: refusal while playing, the file
// prompt of the format's directory slot, the existence and memory tests, the loading notice,
// the import's messages, and on success the new module with IHertz, editorReset and
// rescaleSamples (IMPORTED: the module was replaced).
ImportOutcome importForeignModuleFile(ForeignFormat format, Module& live, Engine& engine, ConfigBlock& config,
                                      EditorState& state, UserDialog& dialog);
// The same from the file at a Linux path, byte for byte (the tools' arguments: no DOS name
// rules, no prompt), named as shownName in what RUX says.
ImportOutcome importForeignModuleAt(ForeignFormat format, const std::filesystem::path& file,
                                    const std::string& shownName, Module& live, Engine& engine, ConfigBlock& config,
                                    EditorState& state, UserDialog& dialog);

// The characters of a name field up to its first zero byte, as a text of N characters padded
// with spaces.
template <std::size_t N>
FixedText<N> textUpToZero(std::string_view field) {
  return FixedText<N>(field.substr(0, field.find('\0')));
}

}  // namespace rux
