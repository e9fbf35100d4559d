/*
 * Turns a path on the command line into a loaded song, with every complaint sent to an error
 * stream and the result given as an exit code. loadToolSong does the whole job for a subcommand:
 * settings first, then the playing rate, then the file. loadSongFile is the part that needs only a
 * module, an engine and a configuration from its caller. It picks a reader by path, and readSong
 * then either loads a module file directly or runs an import that speaks through ToolDialog.
 */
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
#include "model/user_dialog.h"
#include "model/editor_state.h"

namespace rux::tool {

namespace {

// What the loaders say, as lines on standard error, each naming the file it is about.
class ToolDialog : public LineDialog {
 public:
  // Both the stream and the path are kept by reference, so they must outlive the dialog.
  ToolDialog(std::ostream& err, const std::string& path) : LineDialog(err), err_(err), path_(path) {}
  void messageAndWait(const std::string& text) override {
    const std::string line = cp437ToUtf8(text);
    // The text is converted to UTF-8 first, so that it can be compared with the path as typed. A
    // message that already holds the path gets no prefix; one whose name changed in the conversion
    // does.
    if (line.find(path_) == std::string::npos) err_ << path_ << ": ";
    err_ << line << "\n" << std::flush;
  }

 private:
  std::ostream& err_;
  const std::string& path_;
};

// The path is a Linux path, byte for byte: no DOS name rules. The exit code: a clean read, a
// refusal, or an import whose song came out damaged.
int readSong(const SongReader& reader, const std::string& path, Module& module, Engine& engine, ConfigBlock& config,
             ToolDialog& dialog) {
  const std::filesystem::path file(path);
  // What RUX says is code page 437, the name in it too.
  const std::string shownName = utf8ToCp437(path);
  // Without a foreign importer the file is loaded as a module file, which leaves the engine
  // untouched and ends in success or refusal, never in the damaged code.
  if (!reader.foreign) {
    const LoadOutcome outcome = loadModuleAt(file, module, config);
    if (const std::string refusal = loadRefusalText(outcome, shownName); !refusal.empty())
      dialog.messageAndWait(refusal);
    return outcome == LoadOutcome::LOADED ? TOOL_EXIT_OK : TOOL_EXIT_FAILED;
  }
  // The import wants an editor state; this one is thrown away on return.
  EditorState state;
  switch (importForeignModuleAt(*reader.foreign, file, shownName, module, engine, config, state, dialog)) {
    case ImportOutcome::IMPORTED: return TOOL_EXIT_OK;
    case ImportOutcome::DAMAGED: return TOOL_EXIT_DAMAGED_IMPORT;
    // Any other outcome counts as a refusal, so a newly added one fails until it gets its own
    // case.
    default: return TOOL_EXIT_FAILED;
  }
}

}  // namespace

// Only the last dot counts: "a.b.mod" gives ".MOD". A name without a dot, or one like ".mod" whose
// only dot comes first, gives an empty string.
std::string upperExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // The unsigned char parameter matters: toupper is undefined for the negative values that bytes
  // above 127 can have as plain char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return ext;
}

int loadSongFile(const std::string& path, Module& module, Engine& engine, ConfigBlock& config, std::ostream& err) {
  const std::optional<SongReader> reader = songReaderFor(path);
  if (!reader) {
    err << "Can't load \"" << path << "\": not a file type RUX reads.\n";
    return TOOL_EXIT_FAILED;
  }
  ToolDialog dialog(err, path);
  return readSong(*reader, path, module, engine, config, dialog);
}

std::string toolCantCreateText(const std::string& path, const std::error_code& reason) {
  return failedSaveText("Can't create file \"" + path + "\"", reason);
}

ConfigBlock toolConfig(std::ostream& err) {
  const std::filesystem::path path = configPath();
  StoredConfig stored = loadConfig(path);
  // A problem is reported but doesn't stop the tool; the block that came with it is used.
  if (!stored.problem.empty()) err << configRefusalText(stored.problem, path) << "\n";
  return stored.block;
}

// The caller must have checked that there is a positional argument, as positional[0] is read
// without a test.
std::unique_ptr<ToolSong> loadToolSong(const ToolOptions& options, std::ostream& err, int& exitCode) {
  auto song = std::make_unique<ToolSong>();
  song->config = toolConfig(err);
  // Needs the configuration loaded above for its default, and comes before the file is read so
  // that a wrong option ends the command early.
  const std::optional<uint16_t> pHertz = pHertzOption(options, song->config.pHertz(), err);
  if (!pHertz) {
    exitCode = TOOL_EXIT_USAGE;
    return nullptr;
  }
  song->pHertz = *pHertz;
  exitCode = loadSongFile(options.positional[0], song->module, song->engine, song->config, err);
  // Only a refusal drops the song; a damaged import is returned along with its code.
  if (exitCode == TOOL_EXIT_FAILED) return nullptr;
  return song;
}

}  // namespace rux::tool
