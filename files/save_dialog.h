#pragma once
// Every save of RUX asks in the same way: the file name (unless the caller has one), the
// overwrite question (another one for a read-only file), the "Saving file" notice while the
// bytes are made and written, and "Can't create file ...: reason." when the write fails. The write replaces the old
// file only once the new one is complete, so a failed save leaves the old file as it was.
#include <functional>
#include <string>
#include <vector>

#include "model/user_dialog.h"

namespace rux {

using FileContents = std::function<std::vector<uint8_t>()>;

// The file prompt of dirSlot, then saveNamedFile; a written file is reported ("File ...
// saved."). False when nothing was written.
bool saveAskedFile(UserDialog& dialog, int dirSlot, const FileContents& contents);
// For a path the caller has: the overwrite question, the notice, contents() (which may take
// the engine lock while it reads what the engine reads too), the write, the failure message.
bool saveNamedFile(UserDialog& dialog, const std::string& path, const FileContents& contents);

}  // namespace rux
