#include "tools/song_source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/exit_codes.h"
#include "files/config_store.h"
#include "files/foreign_module.h"
#include "files/module_file.h"
#include "model/cp437.h"
#include "model/editor_state.h"
#include "model/user_dialog.h"

namespace rux::tool {

namespace {


// The loaders' questions answered from the command line: the file name is the one given, and
// everything they say goes to standard error.
class ToolDialog : public UserDialog {
 public:
  ToolDialog(const std::string& path, std::ostream& err) : path_(utf8ToCp437(path)), err_(err) {}
  std::string askFileName(int) override { return path_; }
  bool confirmOverwrite(const std::string&) override { return false; }
  void messageAndWait(const std::string& text) override { err_ << cp437ToUtf8(text) << "\n"; }
  void showNotice(const std::string&) override {}
  void closeNotice() override {}

 private:
  std::string path_;
  std::ostream& err_;
};

bool loadRuxFile(const std::string& path, Module& module, ConfigBlock& config, std::ostream& err) {
  ToolDialog dialog(path, err);
  return loadModuleFile(module, config, false, ModuleFileKind::MODULE, dialog, {}) == LoadOutcome::LOADED;
}

template <ForeignFormat F>
bool importFile(const std::string& path, Module& module, ConfigBlock& config, std::ostream& err) {
  ToolDialog dialog(path, err);
  Engine engine(module.arena);
  EditorState state;
  return importForeignModuleFile(F, module, engine, config, state, dialog);
}

struct Reader {
  const char* extension;
  bool (*load)(const std::string& path, Module& module, ConfigBlock& config, std::ostream& err);
};

// The one place a file's format is chosen: by its extension.
constexpr Reader READERS[] = {
    {".RXM", loadRuxFile},
    {".RXS", loadRuxFile},
    {".STM", importFile<ForeignFormat::STM>},
    {".MTM", importFile<ForeignFormat::MTM>},
    {".MOD", importFile<ForeignFormat::MOD>},
};

}  // namespace

std::string upperExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return ext;
}

bool loadSongFile(const std::string& path, Module& module, ConfigBlock& config, std::ostream& err) {
  const std::string ext = upperExtension(path);
  for (const Reader& r : READERS)
    if (ext == r.extension) return r.load(path, module, config, err);
  err << "Can't load \"" << path << "\": not a file type RUX reads.\n";
  return false;
}

std::unique_ptr<ToolSong> loadToolSong(const ToolOptions& options, std::ostream& err, int& exitCode) {
  auto song = std::make_unique<ToolSong>();
  song->config = loadConfig(configPath());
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
