/*
 * Takes a module of another tracker from a file to the live module. The prompting entry point
 * deals with playback and the typed name, then passes a resolved path to importForeignModuleAt,
 * which can also be called on its own. That function measures the file, reads it, converts it into
 * a scratch module and installs the scratch only if the conversion was accepted. Each failure is
 * shown in the dialog before its outcome is returned.
 */
#include "files/foreign_module.h"

#include <filesystem>
#include <system_error>

#include <algorithm>
#include <cctype>

#include "files/dos_path.h"
#include "files/file_io.h"
#include "files/module_install.h"
#include "model/arena_layout.h"

namespace rux {

namespace {

int dirSlotFor(ForeignFormat format) {
  switch (format) {
    case ForeignFormat::STM: return DIR_STM;
    case ForeignFormat::MTM: return DIR_MTM;
    case ForeignFormat::MOD: return DIR_MOD;
  }
  // None of the three enumerators gets here; this gives any other value a result.
  return DIR_STM;
}

// What a converter's refusal was, by the text it refused with (the last it said).
ImportOutcome refusalOf(const ImportResult& result) {
  // The texts are compared by content, so a converter has to push the shared constant itself as
  // its last message. With no message, or any other text, the outcome is REFUSED.
  const std::string& text = result.messages.empty() ? std::string() : result.messages.back();
  if (text == REFUSAL_OUT_OF_MEMORY) return ImportOutcome::OUT_OF_MEMORY;
  if (text == REFUSAL_CUT_SHORT) return ImportOutcome::CUT_SHORT;
  return ImportOutcome::REFUSED;
}

}  // namespace

Module scratchModuleFor(const Module& live) {
  Module scratch(live.arena.first(), live.arena.top());
  scratch.midiPrograms = live.midiPrograms;
  return scratch;
}

ImportResult convertForeignModule(ForeignFormat format, std::span<const uint8_t> file, uint16_t iHertz,
                                  Module& module) {
  if (format == ForeignFormat::MOD) return convertMod(file, module);
  return convertStm(file, format, iHertz, module);
}

std::optional<ForeignFormat> foreignFormatFor(const std::string& extension) {
  std::string ext = extension;
  // The parameter is unsigned char because std::toupper is undefined for negative values, which a
  // plain char above 0x7F can have.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
  if (ext == ".STM") return ForeignFormat::STM;
  if (ext == ".MTM") return ForeignFormat::MTM;
  if (ext == ".MOD") return ForeignFormat::MOD;
  return std::nullopt;
}

ImportOutcome importForeignModuleFile(ForeignFormat format, Module& live, Engine& engine, ConfigBlock& config,
                                      EditorState& state, UserDialog& dialog) {
  if (engine.isPlaying()) {
    dialog.messageAndWait(REFUSAL_PLAYING);
    return ImportOutcome::PLAYING;
  }
  std::string path = dialog.askFileName(dirSlotFor(format));
  if (path.empty()) return ImportOutcome::NOTHING;
  if (!dosFileExists(path)) {
    dialog.messageAndWait(fileNotFoundText(path));
    return ImportOutcome::NOT_FOUND;
  }
  // The resolved path opens the file, while the name as answered is kept for the messages.
  return importForeignModuleAt(format, resolveDosPath(path), path, live, engine, config, state, dialog);
}

ImportOutcome importForeignModuleAt(ForeignFormat format, const std::filesystem::path& file, const std::string& path,
                                    Module& live, Engine& engine, ConfigBlock& config, EditorState& state,
                                    UserDialog& dialog) {
  const std::string notFound = fileNotFoundText(path);
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(file, ec);
  // If the file vanishes after the first test, file_size sets ec and returns the largest value, so
  // ec is tested before size is used.
  uint64_t size = exists ? std::filesystem::file_size(file, ec) : 0;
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
  // Warnings of an accepted import are shown here too, while the live module is still the old one.
  for (const std::string& message : result.messages) dialog.messageAndWait(message);
  if (result.accepted) {
    // Config changes only on acceptance, so a refusal leaves the old rate with the old module.
    config.setIHertz(result.iHertz);
    installModule(live, std::move(scratch), engine, config, state);
  }
  dialog.closeNotice();
  return result.accepted ? ImportOutcome::IMPORTED : refusalOf(result);
}

}  // namespace rux
