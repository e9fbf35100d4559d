/*
 * Decides whether the current song may be given up, and works out the file name a save starts
 * from. Both answers come from the editor's history, where the note functions record what was
 * filed, and under which path and directory slot. An empty path leaves the recorded name as it
 * was.
 */
#include "editor/unsaved_work.h"

#include "editor/windows.h"

namespace rux {

namespace {

bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The last component of a path typed the DOS way (or picked from a Linux folder).
std::string fileNameOf(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string withExtension(const std::string& name, const std::string& extension) {
  std::size_t dot = name.rfind('.');
  // The old extension goes together with its dot, so the new one has to bring its own. A dot in
  // first place counts as part of the name.
  return (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + extension;
}

}  // namespace

bool songMayGo(Editor& e) {
  if (!e.history.steps.changedSinceFiled(e.module)) return true;
  std::string answer = prompt(e, LineFlags{.upperCase = true, .yesNo = true}, 1, SONG_CHANGED_QUESTION, "Y");
  if (answer == "N") return true;
  if (answer != "Y") return false;
  e.run(Operation::SAVE_MODULE);
  // The outcome of the save is read from the history, so answering Y is not enough by itself to
  // let the song go.
  return !e.history.steps.changedSinceFiled(e.module);
}

void noteFiled(Editor& e, FiledPart part) { e.history.steps.markFiled(e.module, part); }

void noteFiledName(Editor& e, const std::string& path, int dirSlot) {
  if (!path.empty()) e.history.filed = {path, dirSlot};
}

std::string offeredName(const Editor& e, int dirSlot) {
  const FiledName& filed = e.history.filed;
  if (filed.path.empty()) return {};
  std::string name;
  if (filed.dirSlot == dirSlot) {
    std::string directory = e.config.directory(dirSlot);
    name = !directory.empty() && startsWith(filed.path, directory) ? filed.path.substr(directory.size()) : filed.path;
  } else {
    name = withExtension(fileNameOf(filed.path), e.config.extension(dirSlot));
  }
  // Whole, however long: the prompt holds it.
  return name;
}

}  // namespace rux
