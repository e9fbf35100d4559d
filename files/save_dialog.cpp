/*
 * Runs a save as a fixed sequence of dialog calls around one write; contents() is called only once
 * overwriting is agreed.
 */
#include "files/save_dialog.h"

#include "files/dos_path.h"
#include "files/file_io.h"

namespace rux {

bool saveAskedFile(UserDialog& dialog, int dirSlot, const FileContents& contents) {
  std::string path = dialog.askFileName(dirSlot);
  // After a failed write saveNamedFile has already told the user, so this returns without another
  // message.
  if (path.empty() || !saveNamedFile(dialog, path, contents)) return false;
  dialog.messageAndWait(savedText(path));
  return true;
}

bool saveNamedFile(UserDialog& dialog, const std::string& path, const FileContents& contents) {
  if (!dialog.confirmOverwrite(path)) return false;
  dialog.showNotice(savingText(path));
  bool written = writeFileReplacing(resolveDosPath(path), contents());
  dialog.closeNotice();
  if (!written) dialog.messageAndWait(cantCreateText(path));
  return written;
}

}  // namespace rux
