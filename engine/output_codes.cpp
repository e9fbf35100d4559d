/*
 * Turns a configured output code into the device kind that picks the engine's tick runner and the
 * ports its writes go to, through one switch that keeps no state.
 */
#include "engine/output_codes.h"

namespace rux {

std::optional<OutputSelection> outputSelectionFor(uint8_t code, uint16_t sb) {
  const uint16_t* lpt = LPT_PORTS;
  switch (code) {
    case 0: return OutputSelection{KIND_SPEAKER, 0x42, 0};
    case 1:
    case 2:
    case 3:
    case 4: return OutputSelection{KIND_JDAC, lpt[code - 1], 0};
    case 5: return OutputSelection{KIND_SOUND_BLASTER, sb, 0};
    // Codes 6 to 11 run through the six pairs of the four LPT entries; port1 takes tracks 1 and 2,
    // port2 tracks 3 and 4.
    case 6: return OutputSelection{KIND_STEREO_JDAC, lpt[0], lpt[1]};
    case 7: return OutputSelection{KIND_STEREO_JDAC, lpt[0], lpt[2]};
    case 8: return OutputSelection{KIND_STEREO_JDAC, lpt[0], lpt[3]};
    case 9: return OutputSelection{KIND_STEREO_JDAC, lpt[1], lpt[2]};
    case 10: return OutputSelection{KIND_STEREO_JDAC, lpt[1], lpt[3]};
    case 11: return OutputSelection{KIND_STEREO_JDAC, lpt[2], lpt[3]};
    case 12: return OutputSelection{KIND_SOUND_BLASTER_386, sb, 0};
    case 13:
    case 14: return OutputSelection{KIND_MIDI, 0x330, 0x331};
    case 15: return OutputSelection{KIND_STEREO_JDAC, 0x300, 0x301};
    case 16: return OutputSelection{KIND_STEREO_JDAC, 0x278, 0x378};
    case 17:
    // Equal ports are how midiSend tells the Sound Blaster's MIDI port from the MPU-401.
    case 18: return OutputSelection{KIND_MIDI, uint16_t(sb + 12), uint16_t(sb + 12)};
    case 19: return OutputSelection{KIND_FM, 0x388, 0x389};
    default: return std::nullopt;
  }
}

}  // namespace rux
