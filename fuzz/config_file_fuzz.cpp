// The settings file of any bytes: the block is used exactly when it passes every check, and
// then as read; otherwise the shipped block stands and there is a reason.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/config_check.h"
#include "files/config_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const rux::StoredConfig stored = rux::configFromBytes(bytes);
  const bool used = stored.problem.empty();
  if (used && (stored.block != rux::ConfigBlock(bytes) || rux::configProblem(stored.block))) std::abort();
  if (!used && stored.block != rux::ConfigBlock::shipped()) std::abort();
  return 0;
}
