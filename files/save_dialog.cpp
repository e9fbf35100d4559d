/*
 * Chains the save prompts so that any refusal ends the save with false. contents() runs only after
 * the overwrite question is answered yes, so a declined save never builds the bytes.
 */
#include "files/save_dialog.h"

#include "files/dos_path.h"
#include "files/file_io.h"

namespace rux {

bool saveAskedFile(UserDialog& dialog, int dirSlot, const FileContents& contents) {
  std::string path = dialog.askFileName(dirSlot);
  // An empty path counts as no file chosen.
  if (path.empty() || !saveNamedFile(dialog, path, contents)) return false;
  dialog.messageAndWait(savedText(path));
  return true;
}

bool saveNamedFile(UserDialog& dialog, const std::string& path, const FileContents& contents) {
  if (!dialog.confirmOverwrite(path)) return false;
  dialog.showNotice(savingText(path));
  // The dialog has asked before a read-only file is replaced.
  const Written written = writeFileReplacing(resolveDosPath(path), contents(), ReadOnlyFiles::REPLACED);
  // Closed on success and failure alike, before any message is shown.
  dialog.closeNotice();
  if (!written) dialog.messageAndWait(cantCreateText(path, written.reason));
  return bool(written);
}

}  // namespace rux
