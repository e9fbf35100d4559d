#include "platform/file_replacing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>

namespace rux {

namespace fs = std::filesystem;

namespace {

// As many links as the kernel follows in one path before it says ELOOP.
constexpr int MOST_LINKS = 40;
// Tries at a fresh name when a file of the name already exists.
constexpr int NAME_TRIES = 100;

struct TemporaryFile {
  fs::path path;
  int fd = -1;
};

std::string randomTemporaryName() {
  static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof LETTERS - 2);
  std::string name = ".rux-";
  for (int i = 0; i < 6; ++i) name += LETTERS[pick(random)];
  return name;
}

// O_EXCL makes a planted file or link of the name fail the open instead of being written.
std::optional<TemporaryFile> createTemporaryFile(const fs::path& folder) {
  for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
    TemporaryFile file{folder / randomTemporaryName()};
    file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.fd >= 0) return file;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// The old file's mode, and its owner and group where the user may give them: only root may
// give a file away, and a user may set only a group of their own. Without the right the file
// stays the user's, which is no reason to give up the save. The mode comes last, since a new
// owner clears the set-id bits.
bool takeOverAttributes(int fd, const struct stat& old) {
  [[maybe_unused]] const bool owned =
      ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Where a save to path writes: path itself, or the file its symbolic links lead to, a relative
// link read from the link's own folder. Empty when the links go round in a loop.
fs::path fileBehindLinks(const fs::path& path) {
  fs::path target = path;
  for (int links = 0; links <= MOST_LINKS; ++links) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    std::string named(std::size_t(status.st_size) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), named.data(), named.size());
    if (length < 0 || std::size_t(length) >= named.size()) return target;
    named.resize(std::size_t(length));
    const fs::path next(named);
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return {};
}

}  // namespace

ReplacingFile::ReplacingFile(const fs::path& path) {
  target_ = fileBehindLinks(path);
  struct stat old {};
  const bool replacing = !target_.empty() && ::stat(target_.c_str(), &old) == 0;
  failed_ = target_.empty() || (replacing && !S_ISREG(old.st_mode));
  if (failed_) return;
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  std::optional<TemporaryFile> temporary = createTemporaryFile(folder);
  if (!temporary) {
    failed_ = true;
    return;
  }
  temporary_ = temporary->path;
  fd_ = temporary->fd;
  if (replacing && !takeOverAttributes(fd_, old)) abandon();
}

ReplacingFile::~ReplacingFile() { abandon(); }

bool ReplacingFile::write(std::span<const uint8_t> bytes) {
  while (!failed_ && !bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      abandon();
      return false;
    }
    bytes = bytes.subspan(std::size_t(written));
  }
  return !failed_;
}

bool ReplacingFile::finish() {
  if (failed_) return false;
  const bool synced = ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    abandon();
    return false;
  }
  temporary_.clear();
  return true;
}

void ReplacingFile::abandon() {
  failed_ = true;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool replaceFileContents(const fs::path& path, std::span<const uint8_t> bytes) {
  ReplacingFile file(path);
  file.write(bytes);
  return file.finish();
}

}  // namespace rux
