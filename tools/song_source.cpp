#include "tools/song_source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/exit_codes.h"
#include "files/config_store.h"
#include "files/foreign_module.h"
#include "files/module_file.h"
#include "files/song_reader.h"
#include "model/cp437.h"
#include "model/editor_state.h"

namespace rux::tool {

namespace {

// Everything the loaders say goes to standard error.
bool readSong(const SongReader& reader, const std::string& path, Module& module, ConfigBlock& config,
              std::ostream& err) {
  LineDialog dialog(err, utf8ToCp437(path));
  if (!reader.foreign)
    return loadModuleFile(module, config, false, ModuleFileKind::MODULE, dialog, {}) == LoadOutcome::LOADED;
  Engine engine(module.arena);
  EditorState state;
  return importForeignModuleFile(*reader.foreign, module, engine, config, state, dialog) == ImportOutcome::IMPORTED;
}

}  // namespace

std::string upperExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return ext;
}

bool loadSongFile(const std::string& path, Module& module, ConfigBlock& config, std::ostream& err) {
  if (const std::optional<SongReader> reader = songReaderFor(path)) return readSong(*reader, path, module, config, err);
  err << "Can't load \"" << path << "\": not a file type RUX reads.\n";
  return false;
}

ConfigBlock toolConfig(std::ostream& err) {
  const std::filesystem::path path = configPath();
  StoredConfig stored = loadConfig(path);
  if (!stored.problem.empty()) err << configRefusalText(stored.problem, path) << "\n";
  return stored.block;
}

std::unique_ptr<ToolSong> loadToolSong(const ToolOptions& options, std::ostream& err, int& exitCode) {
  auto song = std::make_unique<ToolSong>();
  song->config = toolConfig(err);
  const std::optional<uint16_t> pHertz = pHertzOption(options, song->config.pHertz(), err);
  if (!pHertz) {
    exitCode = TOOL_EXIT_USAGE;
    return nullptr;
  }
  song->pHertz = *pHertz;
  if (!loadSongFile(options.positional[0], song->module, song->config, err)) {
    exitCode = TOOL_EXIT_FAILED;
    return nullptr;
  }
  return song;
}

}  // namespace rux::tool
