#include "editor/song_render_window.h"

#include "editor/file_prompt_window.h"
#include "editor/input_wait.h"
#include "editor/status_area.h"
#include "editor/windows.h"
#include "engine/number_text.h"
#include "engine/output_codes.h"
#include "files/dos_path.h"
#include "files/file_io.h"
#include "files/file_prompt.h"
#include "files/song_render.h"
#include "model/user_dialog.h"
#include "platform/file_replacing.h"

namespace rux {

namespace {

constexpr int BAR_CELLS = 40;
constexpr uint8_t BAR_DONE = 0xDB;   // █
constexpr uint8_t BAR_TO_DO = 0xB0;  // ░

std::string progressText(uint64_t done, uint64_t total) {
  // A total of 0 counts as 1 to avoid dividing by zero.
  const uint64_t whole = std::max<uint64_t>(total, 1);
  // Limiting done to whole keeps cells at 40 or less; a larger number would make BAR_CELLS - cells
  // negative and the string length huge. With 250 of 1000 ticks done, 10 cells are filled and the
  // text says 25 percent.
  const int cells = int(std::min<uint64_t>(done, whole) * BAR_CELLS / whole);
  return "Rendering " + std::string(std::size_t(cells), char(BAR_DONE)) +
         std::string(std::size_t(BAR_CELLS - cells), char(BAR_TO_DO)) + " " +
         decimalText(uint16_t(std::min<uint64_t>(done, whole) * 100 / whole), 3) + "%";
}

// Esc among the keys typed while the song renders; the others are dropped.
bool escapePressed(Editor& e) {
  e.display.waitForInput(std::chrono::milliseconds(0));
  bool escape = false;
  while (keyPressed(e)) escape |= readKey(e) == KEY_ESC;
  return escape;
}

}  // namespace

std::string renderFileName(const Editor& e) {
  const std::string& songFile = e.history.filed.path;
  // Without a separator find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
  // path. "C:\SONGS\TUNE.MOD" becomes "TUNE.MOD", then "TUNE".
  std::string name = songFile.substr(songFile.find_last_of("\\/:") + 1);
  name = name.substr(0, name.find_last_of('.'));
  return (name.empty() ? "NONAME" : name) + ".WAV";
}

void renderSong(Editor& e) {
  if (isMidiOutput(e.config.outputDevice())) {
    messageAndWait(e, "Can't render MIDI output!");
    return;
  }
  const std::string answer =
      prompt(e, LineFlags{.upperCase = true}, FILE_NAME_CELLS, "Render to: ", renderFileName(e), FILE_NAME_CAPACITY);
  if (answer.empty()) return;
  const std::string path = completeFileName(answer, e.config.directory(DIR_MODULES), ".WAV");
  if (!confirmOverwrite(e, path)) return;

  const uint16_t pHertz = e.config.pHertz();
  const uint16_t iHertz = e.config.iHertz();
  // The song renders on the editor's thread, on an engine of its own; a song playing meanwhile
  // only reads the same rows. The file is written as it renders, through a temporary file that
  // replaces the old one only once the render is whole.
  Engine engine(e.module.arena);
  SongRender render(e.module, engine, e.engine.deviceKind(), e.config.sbPort(), pHertz, iHertz, *e.renderDevices);
  // confirmOverwrite has asked before a read-only file is replaced.
  ReplacingFile out(resolveDosPath(path), ReadOnlyFiles::REPLACED);
  bool written = out.write(render.header());
  showMessage(e, progressText(0, render.ticks()));
  presentScreen(e);
  for (auto frames = render.renderMore(); written && !frames.empty(); frames = render.renderMore()) {
    written = out.write(frames);
    if (render.ticksDone() == render.ticks()) break;
    showMessage(e, progressText(render.ticksDone(), render.ticks()));
    presentScreen(e);
    if (escapePressed(e)) {
      closeWindow(e);
      return;
    }
  }
  closeWindow(e);
  if (const Written done = out.finish(); !done) {
    messageAndWait(e, cantCreateText(path, done.reason));
    return;
  }
  const ClockText time = clockText(uint32_t(render.ticks()), pHertz);
  messageAndWait(e, "Song rendered to " + quotedPath(path) + ", playing time " + time.minutes + ":" + time.seconds +
                        "." + time.milliseconds + ".");
}

}  // namespace rux
