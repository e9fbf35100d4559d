#include "startup/play_only.h"

#include <mutex>

#include "engine/exit_codes.h"
#include "engine/play_control.h"
#include "engine/sample_table.h"
#include "files/file_prompt.h"
#include "files/foreign_module.h"
#include "files/module_file.h"
#include "files/song_reader.h"
#include "model/cp437.h"

namespace rux {

namespace {

// Between two looks at the keyboard and the engine.
constexpr std::chrono::milliseconds POLL_PAUSE{10};

// Play-only mode has no edit cursor to show.
class NoEditCursor : public EditCursor {
 public:
  void hideEditCursor() override {}
  void showEditCursor() override {}
};

int importExitCode(ImportOutcome outcome) {
  switch (outcome) {
    case ImportOutcome::IMPORTED:
    case ImportOutcome::DAMAGED: return EXIT_OK;
    case ImportOutcome::NOT_FOUND: return EXIT_FILE_NOT_FOUND;
    case ImportOutcome::OUT_OF_MEMORY: return EXIT_SONG_TOO_LARGE;
    case ImportOutcome::CUT_SHORT: return EXIT_SONG_CUT_SHORT;
    default: return EXIT_NOT_A_SONG;
  }
}

int loadSong(const std::string& path, const PlayOnlyParts& p) {
  // The command line is UTF-8; names inside RUX are code page 437.
  const std::string name = completeFileName(utf8ToCp437(path), "", p.config.extension(DIR_MODULES));
  if (name.empty()) return EXIT_OK;  // the empty module is played
  const std::optional<SongReader> reader = songReaderFor(name);
  if (!reader) {
    p.out << NOT_A_SONG_TEXT << "\n" << std::flush;
    return EXIT_NOT_A_SONG;
  }
  if (reader->foreign) {
    LineDialog dialog(p.err, name);
    return importExitCode(importForeignModuleFile(*reader->foreign, p.module, p.engine, p.config, p.editor, dialog));
  }
  return loadModuleForPlayOnly(name, p.module, p.config, p.out, [&p] {
    p.editor.resetCursors();
    std::lock_guard lock(p.engine.mutex());
    p.engine.buildStepTables(p.config.pHertz(), p.config.iHertz());
    sendSampleTable(p.module, p.engine);
  });
}

}  // namespace

int runPlayOnly(const std::string& path, const PlayOnlyParts& p) {
  p.editor.playOnly = true;
  if (const int loaded = loadSong(path, p); loaded != EXIT_OK) return loaded;

  LineDialog dialog(p.out);
  NoEditCursor cursor;
  PlayControl play({p.module, p.engine, p.config, p.editor, dialog, cursor, p.live.midi, p.live.playback});
  const PlayStart start = play.startPlay(0, 0);
  if (const int code = playOnlyExitCode(start); code != EXIT_OK) return code;
  // Each look at the keyboard waits a little for a key: the loop sleeps between looks.
  while (play.isPlaying())
    if (p.keyPressed(POLL_PAUSE)) break;
  play.stopPlay();
  return EXIT_OK;
}

}  // namespace rux
