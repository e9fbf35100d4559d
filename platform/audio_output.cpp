#include "platform/audio_output.h"

#include <SDL.h>

#include "platform/quiet_diagnostics.h"

namespace rux {

namespace {

void callback(void* source, Uint8* stream, int length) {
  static_cast<FrameSource*>(source)->fillFrames({stream, std::size_t(length)});
}

// About 20 ms a buffer: short enough for the play position to follow the music closely, long
// enough that the callback costs nothing worth measuring.
Uint16 bufferFrames(uint32_t rate) {
  Uint16 frames = 256;
  while (frames < 4096 && frames * 50u < rate) frames = Uint16(frames * 2);
  return frames;
}

}  // namespace

AudioOutput::~AudioOutput() {
  close();
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::open(uint32_t rate, int channels, FrameSource& source) {
  close();
  silenceSoundLibraries();
  if (!sdlStarted_) {
    // SDL would take SIGINT and SIGTERM for quit events nobody reads: RUX ends on them itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    sdlStarted_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = int(rate);
  want.format = AUDIO_U8;
  want.channels = Uint8(channels);
  want.samples = bufferFrames(rate);
  want.callback = callback;
  want.userdata = &source;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  return device_ != 0;
}

void AudioOutput::start() {
  if (device_) SDL_PauseAudioDevice(device_, 0);
}

void AudioOutput::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

}  // namespace rux
