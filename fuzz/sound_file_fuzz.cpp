// Sound files of any bytes, decoded by the platform's libsndfile reader as Load samples does
// and placed into two slots of a module whose IHertz the size of the input chooses (so that
// the seeds are whole sound files).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/sample_file.h"
#include "model/arena_layout.h"
#include "platform/sndfile_reader.h"

// libsndfile 1.2.0 leaves libvorbis's stream description behind when an Ogg file fails to
// open: the library's leak, not RUX's to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static rux::Module module;
  static const rux::SndfileReader reader;
  rux::makeEmptyModule(module);
  constexpr uint16_t RATES[] = {8448, 4000, 22050, 1001, 44100, 65535, 8000, 16896};
  const uint16_t iHertz = RATES[size % 8];
  const auto limit = [iHertz](uint32_t rate) { return rux::soundFramesFor(rate, iHertz); };
  rux::DecodedSound sound;
  const rux::SoundReadResult read = reader.read(std::span(data, size), size, limit, sound);
  if (read.outcome == rux::SoundRead::SOUND && (sound.rate == 0 || sound.data.size() > limit(sound.rate))) std::abort();
  rux::SampleLoadRun run(module, iHertz);
  for (int slot = 0; slot < rux::SAMPLE_SLOTS; ++slot) {
    run.resetSlot(slot);
    if (read.outcome == rux::SoundRead::SOUND && slot % 16 == 0) {
      rux::DecodedSound copy = sound;
      run.placeSound(slot, copy);
    }
  }
  if (!rux::layoutFault(module).empty()) std::abort();
  return 0;
}
