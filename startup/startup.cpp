/*
 * Turns the parameters and the environment into one run of RUX and its exit code. Each check
 * returns its own code as soon as it fails, so help and a bad parameter end the run before the
 * configuration is read. The module is built first, then the engine on its arena, then the live
 * system on engine and configuration; play-only mode and the editor both work on these same
 * objects.
 */
#include "startup/startup.h"

#include <iostream>

#include "engine/engine.h"
#include "engine/exit_codes.h"
#include "engine/output_codes.h"
#include "model/config_block.h"
#include "model/cp437.h"
#include "model/module.h"
#include "startup/command_line.h"
#include "startup/editor_mode.h"
#include "files/config_store.h"
#include "model/editor_state.h"
#include "platform/key_watch.h"
#include "platform/rtmidi_host.h"
#include "startup/live_system.h"
#include "startup/play_only.h"

namespace rux {

namespace {

// Counted in paragraphs of 16 bytes, so 8192 bytes.
constexpr int MINIMUM_ARENA_PARAGRAPHS = 512;

void write(std::ostream& out, const std::string& cp437) { out << cp437ToUtf8(cp437) << std::flush; }

}  // namespace

int runRux(const std::vector<std::string>& parameters, std::ostream& out, const StartupEnvironment& env) {
  ParseResult parsed = parseCommandLine(parameters);
  if (parsed.outcome == ParseResult::HELP) {
    write(out, helpText());
    return EXIT_HELP_SHOWN;
  }
  if (parsed.outcome == ParseResult::BAD_PARAMETER) {
    // The parameter is shown as the user typed it (UTF-8), the rest is RUX's own text.
    out << badParameterText(parsed.badParameter) << std::flush;
    return EXIT_BAD_PARAMETER;
  }
  const CommandLine& options = parsed.options;

  std::error_code ec;
  // With ec given, a failed lookup doesn't throw but counts as not found.
  if (!std::filesystem::exists(env.programFile, ec)) {
    write(out, "\nCan't find EXE. Are you using old DOS or what?\n");
    return EXIT_PROGRAM_NOT_FOUND;
  }
  const std::filesystem::path configFile = env.configFile.empty() ? configPath() : env.configFile;
  StoredConfig stored = loadConfig(configFile);
  // A reference into stored, so the device override below is seen by everything that reads the
  // configuration later.
  ConfigBlock& config = stored.block;
  if (options.deviceOverride != NO_DEVICE_OVERRIDE) config.setOutputDevice(options.deviceOverride);

  // The difference is signed, so a top below first is refused too. With first 1, a top of 513 just
  // passes and 512 does not.
  if (int(env.arenaTop) - int(env.arenaFirst) < MINIMUM_ARENA_PARAGRAPHS) {
    write(out, "\nNot enough memory to run!\n");
    return EXIT_NOT_ENOUGH_MEMORY;
  }
  Module module(env.arenaFirst, env.arenaTop);
  Engine engine(module.arena);
  // Without a selection the engine keeps the output it was constructed with.
  if (auto selection = outputSelectionFor(config.outputDevice(), config.sbPort()))
    engine.selectOutput(selection->kind, selection->port1, selection->port2);
  engine.buildVolumeTables(100);
  engine.buildStepTables(config.pHertz(), config.iHertz());

  EditorState editor;
  LiveSystem live(engine, config, env.openMidi ? env.openMidi : rtMidiOpener());

  std::ostream& err = env.err ? *env.err : std::cerr;
  if (options.playOnly) {
    if (!stored.problem.empty()) err << configRefusalText(stored.problem, configFile) << "\n";
    KeyWatch keys;
    const int code = runPlayOnly(options.playOnlyPath, {module, engine, config, editor, live, out, err,
                                                        [&keys](auto limit) { return keys.keyPressed(limit); }});
    // Reached for refusals as well as for a played song, since runPlayOnly reports both by its
    // return value.
    live.midi.release();
    return code;
  }

  if (env.display == nullptr) {
    write(out, "\nRUX needs a terminal to run the editor in.\n");
    return EXIT_NO_TERMINAL;
  }
  runEditorMode(module, engine, config, options, *env.display, live, configFile,
                stored.problem.empty() ? std::string() : configRefusalText(stored.problem));
  live.midi.release();
  write(out, "\nGoodbye from RUX!\n");
  return EXIT_OK;
}

}  // namespace rux
