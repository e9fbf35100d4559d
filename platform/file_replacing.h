#pragma once
// Putting a file's new contents in place of its old ones so that a failure never destroys
// them, and so that nobody else who can write the folder can turn a save against the user.
//
// The bytes go to a temporary file in the target's own folder, created exclusively under a
// short unpredictable name (".rux-" and six random characters, whatever the target's length)
// and never through a link, which is renamed over the target once complete. The temporary
// file is removed on every failure. A save through a symbolic link (or a chain of them,
// relative ones resolved against the link's own folder) replaces the file the link names, in
// that file's folder, and the link stays. The replaced file's permission bits are kept, and
// its owner and group where the user may set them; a new file gets the umask's. A hard link is
// split: the name saved to gets the new file, the other names keep the old contents.
//
// A temporary file left behind by a crash is left alone: it is hidden, no file list matches
// it, and its name is never used again.
#include <cstdint>
#include <filesystem>
#include <span>

namespace rux {

// A file's new contents written piece by piece (a render as it is made). Nothing replaces the
// old file before finish(); one destroyed unfinished removes its temporary file.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::filesystem::path& path);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False once a write has failed (or the temporary file could not be made); later writes do
  // nothing.
  bool write(std::span<const uint8_t> bytes);
  // The temporary file in the target's place; true when the file now holds what was written.
  bool finish();

 private:
  void abandon();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  bool failed_ = false;
};

// True when the file path names (through its links) now holds exactly bytes.
bool replaceFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace rux
