// ruxtool convert IN OUT: a song from any file RUX reads (RXM, RXS, STM, MTM, MOD) into a
// module file or a MOD, chosen by OUT's extension; the readers' and the writer's messages go
// to standard error.
#include <filesystem>

#include "files/file_io.h"
#include "files/mod_export.h"
#include "files/module_file.h"
#include "tools/song_source.h"
#include "tools/subcommands.h"

namespace rux::tool {

namespace {

int convert(const std::vector<std::string>& arguments, std::ostream& /*out*/, std::ostream& err) {
  if (arguments.size() != 2) {
    err << "Usage: ruxtool " << convertCommand().name << " " << convertCommand().usage << "\n";
    return TOOL_EXIT_USAGE;
  }
  const std::string& target = arguments[1];
  const std::string ext = upperExtension(target);
  if (ext != ".RXM" && ext != ".MOD") {
    err << "Can't write \"" << target << "\": RUX writes .RXM and .MOD files.\n";
    return TOOL_EXIT_USAGE;
  }
  ConfigBlock config = toolConfig(err);
  Module module;
  Engine engine(module.arena);
  const int read = loadSongFile(arguments[0], module, engine, config, err);
  if (read == TOOL_EXIT_FAILED) return read;
  std::vector<uint8_t> bytes;
  if (ext == ".MOD") {
    ModExport mod = encodeMod(module, config.iHertz());
    for (const std::string& message : mod.messages) err << message << "\n";
    bytes = std::move(mod.bytes);
  } else {
    bytes = moduleFileBytes(module, config.iHertz(), ModuleFileKind::MODULE);
  }
  if (const Written written = writeFileReplacing(std::filesystem::path(target), bytes); !written) {
    err << toolCantCreateText(target, written.reason) << "\n";
    return TOOL_EXIT_FAILED;
  }
  return read;
}

}  // namespace

Subcommand convertCommand() { return {"convert", "IN OUT", convert}; }

}  // namespace rux::tool
