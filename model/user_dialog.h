#pragma once
// What file operations, imports and play control need from the user. The editor answers with
// windows and prompts; play-only mode and the command-line tools with standard output.
#include <algorithm>
#include <string>

namespace rux {

class UserDialog {
 public:
  virtual ~UserDialog() = default;
  // The file prompt for a directory slot (DIR_MODULES ...): the path as the user typed or
  // picked it, with the slot's directory and extension applied; empty when cancelled.
  virtual std::string askFileName(int dirSlot) = 0;
  // True when the file may be written (it does not exist, or the user answered Y).
  virtual bool confirmOverwrite(const std::string& path) = 0;
  // A one-line message the user acknowledges with a key.
  virtual void messageAndWait(const std::string& text) = 0;
  // A one-line notice that stays until closeNotice ("Loading file ...", "Saving file ...").
  virtual void showNotice(const std::string& text) = 0;
  virtual void closeNotice() = 0;
};

// A path in quotes as messages show it: with the separator of the system RUX runs on, whatever
// the user typed or the directory settings hold (DOS's '\\').
inline std::string quotedPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return '"' + path + '"';
}

inline std::string loadingText(const std::string& path) { return "Loading file " + quotedPath(path) + "."; }
inline std::string savingText(const std::string& path) { return "Saving file " + quotedPath(path) + "."; }
inline std::string fileNotFoundText(const std::string& path) { return "File " + quotedPath(path) + " not found!"; }
inline std::string cantCreateText(const std::string& path) { return "Can't create file " + quotedPath(path) + "!"; }
// What a save says once its file is written.
inline std::string savedText(const std::string& path) { return "File " + quotedPath(path) + " saved."; }
inline std::string samplesSavedText(int files) {
  return std::to_string(files) + (files == 1 ? " sample file saved." : " sample files saved.");
}

}  // namespace rux
