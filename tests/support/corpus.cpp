/*
 * Locates the corpus under a folder fixed at build time and words the reason for skipping a test.
 */
#include "tests/support/corpus.h"

namespace rux::test {

namespace fs = std::filesystem;

fs::path corpusPath(const std::string& inside) {
  const fs::path root(RUX_CORPUS_DIR);
  return inside.empty() ? root : root / inside;
}

std::string corpusAbsence(const fs::path& needed) {
  // Checked first, so a wholly absent corpus isn't reported as one missing file.
  if (!fs::is_directory(corpusPath())) return "needs the shared corpus, which is not at " + corpusPath().string();
  if (!fs::exists(needed)) return "needs " + needed.string() + ", which the shared corpus lacks";
  return {};
}

}  // namespace rux::test
