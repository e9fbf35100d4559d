#pragma once
// Putting a file's new contents in place of its old ones so that a failure never destroys
// them, and so that nobody else who can write the folder can turn a save against the user.
//
// The bytes go to a temporary file in the target's own folder, created exclusively under a
// short unpredictable name (".rux-" and six random characters, whatever the target's length)
// and never through a link, which is renamed over the target once complete; the folder is then
// synced, so that the new name survives a crash. The temporary file is removed on every
// failure, and when a signal ends RUX during the save (platform/ending_signals.h). A save
// through a symbolic link (or a chain of them, relative ones resolved against the link's own
// folder) replaces the file the link names, in that file's folder, and the link stays; in a
// sticky folder that everyone may write (/tmp), a link is followed only where the kernel would
// follow it, when it is the user's own or the folder owner's. The replaced file's permission
// bits are kept, and its owner and group where the user may set them; a new file gets the
// umask's. A read-only file is replaced only when the caller says that the user agreed. A hard
// link is split: the name saved to gets the new file, the other names keep the old contents.
//
// A temporary file left behind by a crash is left alone: it is hidden, no file list matches
// it, and its name is never used again.
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace rux {

// What a save came to: written, or why not (the system's errno, or a SaveRefusal).
struct Written {
  std::error_code reason;
  explicit operator bool() const { return !reason; }
};

// RUX's own reasons for leaving a file as it is.
enum class SaveRefusal : int {
  READ_ONLY = 1,     // the file is read-only, and the user was not asked (or said no)
  FOREIGN_LINK = 2,  // another user's link in a sticky folder that everyone may write
};
const std::error_category& saveRefusalCategory();
inline std::error_code make_error_code(SaveRefusal refusal) { return {int(refusal), saveRefusalCategory()}; }

}  // namespace rux

template <>
struct std::is_error_code_enum<rux::SaveRefusal> : std::true_type {};

namespace rux {

// Whether a read-only file is replaced: only once the user has agreed to it.
enum class ReadOnlyFiles : uint8_t { REFUSED, REPLACED };

// A file's new contents written piece by piece (a render as it is made). Nothing replaces the
// old file before finish(); one destroyed unfinished removes its temporary file.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::filesystem::path& path, ReadOnlyFiles readOnly = ReadOnlyFiles::REFUSED);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False once a write has failed (or the temporary file could not be made); later writes do
  // nothing.
  bool write(std::span<const uint8_t> bytes);
  // The temporary file in the target's place.
  Written finish();

 private:
  void abandon();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  int unfinishedSlot_ = -1;
  std::error_code reason_;
};

// True when the file path names (through its links) now holds exactly bytes.
Written replaceFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                            ReadOnlyFiles readOnly = ReadOnlyFiles::REFUSED);
// True when the file path names (through its links) exists and the user may not write it, or
// nobody may (root may write any file, but not one meant to stay as it is).
bool isReadOnlyFile(const std::filesystem::path& path);

}  // namespace rux
