/*
 * Judges a configuration block by running a list of small checks, each giving either nothing or a
 * reason as text. configProblem walks that list and hands back the first reason, so the checks
 * after a failed one do not run. The reasons are parts of a sentence without a full stop, since
 * configRefusalText in files/config_store.cpp puts words before them and ends the sentence.
 */
#include "files/config_check.h"

#include "engine/number_text.h"
#include "engine/output_codes.h"

namespace rux {

namespace {

using Problem = std::optional<std::string>;

Problem outOfRange(const std::string& field, const std::string& value, const std::string& low,
                   const std::string& high) {
  return field + " " + value + " is out of range (" + low + ".." + high + ")";
}

// Length and text must both agree with CONFIG_SIGNATURE. Here as in the other checks, {} is an
// empty optional: no problem, not an empty reason.
Problem signature(const ConfigBlock& b) {
  if (b.signatureLength() == CONFIG_SIGNATURE.size() && b.signatureText() == CONFIG_SIGNATURE) return {};
  return "it does not start with RUX's signature";
}

Problem endMark(const ConfigBlock& b) {
  if (b.endMark() == CONFIG_END_MARK) return {};
  return "its end mark is missing";
}

Problem rate(const std::string& name, uint16_t value) {
  if (rateInRange(value)) return {};
  return outOfRange(name, std::to_string(value), std::to_string(LOWEST_RATE), std::to_string(HIGHEST_RATE));
}

Problem pHertz(const ConfigBlock& b) { return rate("PHertz", b.pHertz()); }
Problem iHertz(const ConfigBlock& b) { return rate("IHertz", b.iHertz()); }

// Codes count from 0, so OUTPUT_CODES itself is the first value refused and the message gives one
// less as the upper end.
Problem outputDevice(const ConfigBlock& b) {
  if (b.outputDevice() < OUTPUT_CODES) return {};
  return outOfRange("output device", std::to_string(b.outputDevice()), "0", std::to_string(OUTPUT_CODES - 1));
}

Problem sbPort(const ConfigBlock& b) {
  if (isSbPort(b.sbPort())) return {};
  return "SB IO-address " + hexText(b.sbPort()) + " is not one of " + hexText(SB_PORT_LOWEST) + ".." +
         hexText(SB_PORT_HIGHEST);
}

// Slots are numbered 1..7 as they lie in the block (modules, songs, samples, patterns, STM, MOD,
// MTM).
Problem directoryLengths(const ConfigBlock& b) {
  // The index counts from 0 but the message from 1: an overlong folder at index 2 is reported as
  // "folder 3 length".
  for (int slot = 0; slot < DIR_SLOTS; ++slot) {
    const std::string which = std::to_string(slot + 1);
    if (b.directoryLength(slot) > ConfigBlock::DIRECTORY_CAPACITY)
      return outOfRange("folder " + which + " length", std::to_string(b.directoryLength(slot)), "0",
                        std::to_string(ConfigBlock::DIRECTORY_CAPACITY));
    if (b.extensionLength(slot) > ConfigBlock::EXTENSION_CAPACITY)
      return outOfRange("extension " + which + " length", std::to_string(b.extensionLength(slot)), "0",
                        std::to_string(ConfigBlock::EXTENSION_CAPACITY));
  }
  return {};
}

// Every check: first whether the block is RUX's at all, then the fields in the order of the
// block. A new field's check is one more entry.
constexpr Problem (*CHECKS[])(const ConfigBlock&) = {
    signature, endMark, pHertz, iHertz, outputDevice, sbPort, directoryLengths,
};

}  // namespace

std::optional<std::string> configProblem(const ConfigBlock& block) {
  for (const auto& check : CHECKS)
    if (Problem problem = check(block)) return problem;
  return {};
}

}  // namespace rux
