/*
 * Gives ALSA, JACK and SDL message handlers that discard everything; the handlers belong to the
 * whole process, so calling again merely sets the same ones.
 */
#include "platform/quiet_diagnostics.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

namespace rux {

namespace {

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
void ignoreJack(const char*) {}
void ignoreSdl(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

void silenceSoundLibraries() {
  snd_lib_error_set_handler(ignoreAlsa);
  jack_set_error_function(ignoreJack);
  jack_set_info_function(ignoreJack);
  SDL_LogSetOutputFunction(ignoreSdl, nullptr);
}

}  // namespace rux
