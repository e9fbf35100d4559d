/*
 * Asks isatty about standard error; a pipe or file gives false.
 */
#include "platform/standard_streams.h"

#include <unistd.h>

namespace rux {

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace rux
