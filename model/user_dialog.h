#pragma once
// What file operations, imports and play control need from the user. The editor answers with
// windows and prompts; play-only mode and the command-line tools with standard output.
#include <algorithm>
#include <string>
#include <system_error>

namespace rux {

class UserDialog {
 public:
  virtual ~UserDialog() = default;
  // The file prompt for a directory slot (DIR_MODULES ...): the path as the user typed or
  // picked it, with the slot's directory and extension applied; empty when cancelled.
  virtual std::string askFileName(int dirSlot) = 0;
  // True when the file may be written (it does not exist, or the user answered Y; a read-only
  // file only when the user agreed to replace it, although it is read-only).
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
// A failed save, with the system's reason when there is one: Can't create file "SONG.RXM": no
// space left on device.
inline std::string reasonText(const std::error_code& reason) {
  std::string text = reason.message();
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z'))
    text[0] = char(text[0] - 'A' + 'a');
  return text;
}
inline std::string failedSaveText(const std::string& what, const std::error_code& reason) {
  return reason ? what + ": " + reasonText(reason) + "." : what + "!";
}
inline std::string cantCreateText(const std::string& path, const std::error_code& reason = {}) {
  return failedSaveText("Can't create file " + quotedPath(path), reason);
}
// What a save says once its file is written.
inline std::string savedText(const std::string& path) { return "File " + quotedPath(path) + " saved."; }
inline std::string samplesSavedText(int files) {
  return std::to_string(files) + (files == 1 ? " sample file saved." : " sample files saved.");
}

}  // namespace rux
