/*
 * Brings another tracker's module into the running program in stages: the file is found and its
 * size checked against the memory, its bytes are converted into a scratch module, and the scratch
 * replaces the live one only if the result was accepted. An ImportResult carries the code and the
 * messages out of the conversion. importForeignModuleFile puts the playing test, the prompt and
 * the DOS name lookup in front of importForeignModuleAt, which does the rest.
 */
#include "files/foreign_module.h"

#include <filesystem>
#include <system_error>

#include <algorithm>
#include <cctype>

#include "engine/number_text.h"
#include "files/dos_path.h"
#include "files/file_io.h"
#include "files/load_refusals.h"
#include "files/module_install.h"
#include "model/arena_layout.h"

namespace rux {

namespace {

// What became of an import whose conversion ended with code.
ImportOutcome outcomeOf(ImportCode code) {
  switch (code) {
    case ImportCode::CLEAN: return ImportOutcome::IMPORTED;
    case ImportCode::DAMAGED: return ImportOutcome::DAMAGED;
    case ImportCode::OUT_OF_MEMORY: return ImportOutcome::OUT_OF_MEMORY;
    case ImportCode::CUT_SHORT: return ImportOutcome::CUT_SHORT;
    case ImportCode::OTHER_KIND: break;
  }
  return ImportOutcome::REFUSED;
}

// What foreignFormatFor tries: a format left out here is not recognised by its extension.
constexpr ForeignFormat FOREIGN_FORMATS[] = {ForeignFormat::STM, ForeignFormat::MTM, ForeignFormat::MOD};

}  // namespace

int dirSlotOf(ForeignFormat format) {
  switch (format) {
    case ForeignFormat::STM: return DIR_STM;
    case ForeignFormat::MTM: return DIR_MTM;
    case ForeignFormat::MOD: break;
  }
  return DIR_MOD;
}

std::string sampleDataMissingText(int slot, uint32_t missing) {
  // The count is capped before it narrows to 16 bits: 70000 missing bytes show as 65535, not as
  // the wrapped 4464.
  return std::string(MESSAGE_CONVERSION_ERROR) + " (I:" + decimalText(uint16_t(slot), 2) +
         ", O:" + decimalText(uint16_t(std::min<uint32_t>(missing, 0xFFFF)), 5) + ")";
}

// Every reason but OUT_OF_MEMORY gets the cut-short text, so another kind of file needs the
// overload that takes its own text.
ImportResult& ImportResult::refuse(ImportCode reason) {
  code = reason;
  messages.push_back(reason == ImportCode::OUT_OF_MEMORY ? REFUSAL_OUT_OF_MEMORY : REFUSAL_CUT_SHORT);
  return *this;
}

ImportResult& ImportResult::refuse(const std::string& otherKind) {
  code = ImportCode::OTHER_KIND;
  messages.push_back(otherKind);
  return *this;
}

// Later calls add no text. A call after refuse would make the result count as accepted again, so a
// refusal must end the conversion.
void ImportResult::damaged(const std::string& message) {
  code = ImportCode::DAMAGED;
  if (!damageSaid_) messages.push_back(message);
  damageSaid_ = true;
}

// The code stays as it is: an import whose only trouble is cut samples still ends CLEAN.
void ImportResult::samplesCut(SampleCut cut) {
  bool& said = cut == SampleCut::TO_ROOM ? cutSaid_ : longSaid_;
  if (cut == SampleCut::NONE || said) return;
  messages.push_back(cut == SampleCut::TO_ROOM ? MESSAGE_CUT_SAMPLES : MESSAGE_LONG_SAMPLES);
  said = true;
}

Module scratchModuleFor(const Module& live) {
  Module scratch(live.arena.first(), live.arena.top());
  scratch.midiPrograms = live.midiPrograms;
  return scratch;
}

ImportResult convertForeignModule(ForeignFormat format, std::span<const uint8_t> file, uint16_t iHertz,
                                  Module& module) {
  // A MOD takes no iHertz; STM and MTM share one converter, told apart by format.
  if (format == ForeignFormat::MOD) return convertMod(file, module);
  return convertStm(file, format, iHertz, module);
}

std::optional<ForeignFormat> foreignFormatFor(const std::string& extension) {
  // The dot is part of the comparison: ".mtm" matches, "mtm" does not.
  std::string ext = extension;
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
  for (ForeignFormat format : FOREIGN_FORMATS)
    if (ext == SHIPPED_EXTENSIONS[std::size_t(dirSlotOf(format))]) return format;
  return std::nullopt;
}

ImportOutcome importForeignModuleFile(ForeignFormat format, Module& live, Engine& engine, ConfigBlock& config,
                                      EditorState& state, UserDialog& dialog) {
  if (engine.isPlaying()) {
    dialog.messageAndWait(REFUSAL_PLAYING);
    return ImportOutcome::PLAYING;
  }
  std::string path = dialog.askFileName(dirSlotOf(format));
  if (path.empty()) return ImportOutcome::NOTHING;
  if (!dosFileExists(path)) {
    dialog.messageAndWait(fileNotFoundText(path));
    return ImportOutcome::NOT_FOUND;
  }
  // The resolved path is for reading; the typed one goes along for the messages.
  return importForeignModuleAt(format, resolveDosPath(path), path, live, engine, config, state, dialog);
}

ImportOutcome importForeignModuleAt(ForeignFormat format, const std::filesystem::path& file, const std::string& path,
                                    Module& live, Engine& engine, ConfigBlock& config, EditorState& state,
                                    UserDialog& dialog) {
  const std::string notFound = fileNotFoundText(path);
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(file, ec);
  uint64_t size = exists ? std::filesystem::file_size(file, ec) : 0;
  // The file can vanish between the two calls, so a failed file_size also counts as not found.
  if (!exists || ec) {
    dialog.messageAndWait(notFound);
    return ImportOutcome::NOT_FOUND;
  }
  // What fits is measured by the sizes the file declares, as the importer lays it out.
  if (!songFileMayFit(live, size)) {
    dialog.messageAndWait(REFUSAL_OUT_OF_MEMORY);
    return ImportOutcome::OUT_OF_MEMORY;
  }
  // No more than the size measured is read, whatever the file grows to.
  std::optional<std::vector<uint8_t>> bytes = readFilePrefix(file, std::size_t(size));
  if (!bytes) {
    dialog.messageAndWait(notFound);
    return ImportOutcome::NOT_FOUND;
  }
  dialog.showNotice(loadingText(path));
  Module scratch = scratchModuleFor(live);
  ImportResult result = convertForeignModule(format, *bytes, config.iHertz(), scratch);
  // Said before the install, so the live module is still the old one while the user reads them.
  for (const std::string& message : result.messages) dialog.messageAndWait(message);
  if (result.accepted()) {
    // The rate must match the new sample data, so it is in config before installModule gets both.
    config.setIHertz(result.iHertz);
    installModule(live, std::move(scratch), engine, config, state);
  }
  // Reached by refused and accepted imports alike; a return added after showNotice would have to
  // close the notice itself.
  dialog.closeNotice();
  return outcomeOf(result.code);
}

}  // namespace rux
