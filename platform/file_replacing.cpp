#include "platform/file_replacing.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "platform/ending_signals.h"

namespace rux {

namespace fs = std::filesystem;

namespace {

// As many links as the kernel follows in one path before it says ELOOP.
constexpr int MOST_LINKS = 40;
// Tries at a fresh name when a file of the name already exists.
constexpr int NAME_TRIES = 100;

std::error_code systemReason(int error) { return {error, std::generic_category()}; }
std::error_code lastSystemReason() { return systemReason(errno); }

class SaveRefusalCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "rux save"; }
  std::string message(int condition) const override {
    switch (SaveRefusal(condition)) {
      case SaveRefusal::READ_ONLY: return "the file is read-only";
      case SaveRefusal::FOREIGN_LINK: return "it is another user's link in a folder that everyone may write";
    }
    return "refused";
  }
};

// The temporary files being written, for the signal handlers that remove them when a signal
// ends RUX mid-save: a slot is claimed before its name is stored and freed once the file is
// renamed or removed.
struct UnfinishedFile {
  std::atomic<bool> claimed{false};
  std::atomic<bool> named{false};
  char path[PATH_MAX]{};
};
std::array<UnfinishedFile, 4> unfinished;

void removeUnfinishedFiles() {
  for (UnfinishedFile& file : unfinished)
    if (file.named.load()) ::unlink(file.path);
}

int noteUnfinished(const fs::path& path) {
  if (path.native().size() >= PATH_MAX) return -1;
  addSignalCleanup(removeUnfinishedFiles);
  for (std::size_t i = 0; i < unfinished.size(); ++i) {
    if (unfinished[i].claimed.exchange(true)) continue;
    std::memcpy(unfinished[i].path, path.c_str(), path.native().size() + 1);
    unfinished[i].named.store(true);
    return int(i);
  }
  return -1;
}

void forgetUnfinished(int slot) {
  if (slot < 0) return;
  unfinished[std::size_t(slot)].named.store(false);
  unfinished[std::size_t(slot)].claimed.store(false);
}

std::string randomTemporaryName() {
  static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof LETTERS - 2);
  std::string name = ".rux-";
  for (int i = 0; i < 6; ++i) name += LETTERS[pick(random)];
  return name;
}

fs::path folderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// The kernel's rule for links in sticky folders that everyone may write (protected_symlinks):
// such a link is followed only when it is the user's own or the folder owner's. RUX follows
// links itself, so it keeps the rule itself, also where the kernel does not (or not for root).
bool mayFollow(const fs::path& link, const struct stat& linkStatus) {
  struct stat folder {};
  if (::stat(folderOf(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}

// Where a save to path writes: path itself, or the file its symbolic links lead to, a relative
// link read from the link's own folder.
fs::path fileBehindLinks(const fs::path& path, std::error_code& reason) {
  fs::path target = path;
  for (int links = 0; links <= MOST_LINKS; ++links) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    if (!mayFollow(target, status)) {
      reason = SaveRefusal::FOREIGN_LINK;
      return {};
    }
    std::string named(std::size_t(status.st_size) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), named.data(), named.size());
    if (length < 0 || std::size_t(length) >= named.size()) return target;
    named.resize(std::size_t(length));
    const fs::path next(named);
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  reason = systemReason(ELOOP);
  return {};
}

bool readOnly(const fs::path& file, const struct stat& status) {
  return (status.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0;
}

// O_EXCL makes a planted file or link of the name fail the open instead of being written.
int createTemporaryFile(const fs::path& folder, fs::path& name, std::error_code& reason) {
  for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
    name = folder / randomTemporaryName();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  reason = lastSystemReason();
  return -1;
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

// The rename itself reaches the disk only with its folder.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

const std::error_category& saveRefusalCategory() {
  static const SaveRefusalCategory category;
  return category;
}

ReplacingFile::ReplacingFile(const fs::path& path, ReadOnlyFiles readOnlyFiles) {
  target_ = fileBehindLinks(path, reason_);
  if (reason_) return;
  struct stat old {};
  const bool replacing = ::stat(target_.c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode)) {
    reason_ = systemReason(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    return;
  }
  if (!replacing && errno != ENOENT) {
    reason_ = lastSystemReason();
    return;
  }
  if (replacing && readOnlyFiles == ReadOnlyFiles::REFUSED && readOnly(target_, old)) {
    reason_ = SaveRefusal::READ_ONLY;
    return;
  }
  fd_ = createTemporaryFile(folderOf(target_), temporary_, reason_);
  if (fd_ < 0) return;
  unfinishedSlot_ = noteUnfinished(temporary_);
  if (replacing && !takeOverAttributes(fd_, old)) {
    reason_ = lastSystemReason();
    abandon();
  }
}

ReplacingFile::~ReplacingFile() { abandon(); }

bool ReplacingFile::write(std::span<const uint8_t> bytes) {
  while (!reason_ && !bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      reason_ = written < 0 ? lastSystemReason() : systemReason(EIO);
      abandon();
      return false;
    }
    bytes = bytes.subspan(std::size_t(written));
  }
  return !reason_;
}

Written ReplacingFile::finish() {
  if (!reason_ && ::fsync(fd_) != 0) reason_ = lastSystemReason();
  if (!reason_) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) reason_ = lastSystemReason();
  }
  if (!reason_ && ::rename(temporary_.c_str(), target_.c_str()) != 0) reason_ = lastSystemReason();
  if (reason_) {
    abandon();
    return {reason_};
  }
  forgetUnfinished(unfinishedSlot_);
  unfinishedSlot_ = -1;
  temporary_.clear();
  syncFolder(folderOf(target_));
  return {};
}

void ReplacingFile::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  forgetUnfinished(unfinishedSlot_);
  unfinishedSlot_ = -1;
}

Written replaceFileContents(const fs::path& path, std::span<const uint8_t> bytes, ReadOnlyFiles readOnlyFiles) {
  ReplacingFile file(path, readOnlyFiles);
  file.write(bytes);
  return file.finish();
}

bool isReadOnlyFile(const fs::path& path) {
  std::error_code reason;
  const fs::path target = fileBehindLinks(path, reason);
  struct stat status {};
  return !reason && ::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) && readOnly(target, status);
}

}  // namespace rux
