// The effects that last to the end of their row, as they do on the Amiga: arpeggio (L), tremolo
// (M), retrigger (N9), note cut (NC) and note delay (ND), counted in effect ticks.
#include <algorithm>

#include "engine/track_effects.h"

namespace rux {

void TrackEffects::startRowEffects(Voice& v, bool soon) {
  if (v.rowEffects & ROW_ARPEGGIO) {
    auto semitonesUp = [&](uint8_t k) {
      // Ratios are 16.16 fixed point: 0x8000 rounds to nearest, and the cap at 0xFFFF keeps a high
      // step from wrapping to a low one.
      return Step(std::min<uint64_t>((uint64_t(v.step) * SEMITONE_RATIOS[k] + 0x8000) >> 16, 0xFFFF));
    };
    v.arpeggio.steps = {v.step, semitonesUp(v.arpeggio.parameter >> 4), semitonesUp(v.arpeggio.parameter & 0x0F)};
    // Phase 2 wraps to 0 on the coming effect tick, which thus still plays the unshifted step.
    v.arpeggio.phase = soon ? 2 : 0;
  }
  if (soon) {
    // One extra count absorbs that tick, so 3 becomes 4; a cut of 0 stays 0 and silences the voice
    // below.
    if (v.rowEffects & ROW_RETRIGGER) ++v.retrigger.countdown;
    if (v.rowEffects & ROW_CUT && v.cutCountdown) ++v.cutCountdown;
  }
  if (v.rowEffects & ROW_TREMOLO) v.tremolo.base = v.volume;
  if ((v.rowEffects & ROW_CUT) && v.cutCountdown == 0) {
    v.volume = 0;
    v.rowEffects &= uint8_t(~ROW_CUT);
  }
}

// Puts back the step and volume that arpeggio and tremolo shifted; a cut or delay not yet due is
// dropped with the flags.
void TrackEffects::endRowEffects(Voice& v) {
  if (v.rowEffects & ROW_ARPEGGIO) v.step = v.arpeggio.steps[0];
  if (v.rowEffects & ROW_TREMOLO) v.volume = v.tremolo.base;
  v.rowEffects = 0;
}

void TrackEffects::rowEffectStep(Voice& v) {
  if (v.rowEffects == 0) return;
  if (v.rowEffects & ROW_ARPEGGIO) {
    v.arpeggio.phase = v.arpeggio.phase == 2 ? 0 : uint8_t(v.arpeggio.phase + 1);
    v.step = v.arpeggio.steps[v.arpeggio.phase];
  }
  if (v.rowEffects & ROW_TREMOLO) {
    Tremolo& t = v.tremolo;
    // Of the 64 positions the first 32 add to the base and the rest subtract: 62 at speed 4 wraps
    // to 2.
    t.position = uint8_t((t.position + t.speed) & 63);
    const int change = TREMOLO_TABLE[t.depth][t.position & 31];
    const int volume = t.position < 32 ? t.base + change : t.base - change;
    v.volume = uint8_t(std::clamp(volume, 0, int(NORMAL_VOLUME)));
  }
  if ((v.rowEffects & ROW_RETRIGGER) && --v.retrigger.countdown == 0) {
    v.retrigger.countdown = v.retrigger.period;
    v.position = 0;
    v.fraction = v.fineFraction = 0;
    if (v.state != VOICE_MUTED) v.state = VOICE_SOUNDING;
  }
  if ((v.rowEffects & ROW_CUT) && --v.cutCountdown == 0) {
    v.volume = 0;
    v.rowEffects &= uint8_t(~ROW_CUT);
  }
  if ((v.rowEffects & ROW_DELAY) && --v.delay.countdown == 0) {
    // Cleared so that the spent countdown is not decremented past 0 on the next tick.
    v.rowEffects &= uint8_t(~ROW_DELAY);
    EventReading reading{.volume = v.delay.note.volume()};
    resetForNote(v, reading);
    if (v.state == VOICE_MUTED) return;
    startNote(v, v.delay.note, reading);
    applyEventVolume(v, reading.volume);
  }
}

}  // namespace rux
