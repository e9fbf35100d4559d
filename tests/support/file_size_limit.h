#pragma once
// Makes the disk "full" for the test's own process: while one lives, writing a file beyond
// the given size fails (EFBIG, with SIGXFSZ ignored), as a full disk makes it fail, even for
// root, who may write any folder.
#include <cstdint>

namespace rux {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  uint64_t before_;
};

}  // namespace rux
