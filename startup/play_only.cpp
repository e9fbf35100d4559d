#include "startup/play_only.h"

#include <mutex>

#include "engine/exit_codes.h"
#include "engine/play_control.h"
#include "engine/sample_table.h"
#include "files/module_file.h"
#include "startup/stdout_dialog.h"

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

}  // namespace

int runPlayOnly(const std::string& path, const PlayOnlyParts& p) {
  p.editor.playOnly = true;
  const int loaded = loadModuleForPlayOnly(path, p.module, p.config, p.out, [&p] {
    p.editor.resetCursors();
    std::lock_guard lock(p.engine.mutex());
    p.engine.buildStepTables(p.config.pHertz(), p.config.iHertz());
    sendSampleTable(p.module, p.engine);
  });
  if (loaded != EXIT_OK) return loaded;

  StdoutDialog dialog(p.out);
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
