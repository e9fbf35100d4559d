/*
 * Turns the command line into options or an early outcome, and builds the help and error texts.
 * parseCommandLine upper-cases each parameter, tests for help, EGA and play-only itself and leaves
 * the other letters to deviceSwitch. It stops at the first help request or bad parameter, so what
 * follows is not looked at, while options already read stay in the result.
 */
#include "startup/command_line.h"

#include "model/cp437.h"

namespace rux {

std::string upperCaseParameter(const std::string& s) { return dosUpperCase(s); }

namespace {

// The device override a switch selects: a code, NO_DEVICE_OVERRIDE for "changes nothing".
// Returns false for a parameter that is not a switch of RUX.
bool deviceSwitch(const std::string& p, uint8_t& code) {
  // Reading p[1] relies on the caller having refused parameters shorter than two characters.
  const char s = p[1];
  const bool alone = p.size() == 2;
  const char third = alone ? '\0' : p[2];
  switch (s) {
    case 'I': code = 0; return true;
    case '1':
      // The third character picks the second port: /1 gives 1, /12 gives 6 and /14 gives 8.
      // Anything else, such as /19, still counts as a switch but changes nothing.
      code = alone ? 1 : third == '2' ? 6 : third == '3' ? 7 : third == '4' ? 8 : NO_DEVICE_OVERRIDE;
      return true;
    case '2': code = alone ? 2 : third == '3' ? 9 : third == '4' ? 10 : NO_DEVICE_OVERRIDE; return true;
    // Any further character selects the pair, so /34 and /3X both give 11.
    case '3': code = alone ? 3 : 11; return true;
    case '4': code = 4; return true;
    case 'S': code = alone ? 5 : 12; return true;
    case 'M':
      code = alone ? 13 : third == 'A' ? 14 : third == 'S' ? 17 : third == 'B' ? 18 : NO_DEVICE_OVERRIDE;
      return true;
    // /B alone reads as /B2, like any /B that is not /B1.
    case 'B': code = third == '1' ? 15 : 16; return true;
    case 'A': code = 19; return true;
    default: return false;
  }
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& parameters) {
  ParseResult result;
  for (const std::string& raw : parameters) {
    std::string p = upperCaseParameter(raw);
    // A switch character alone has no switch: it is a bad parameter.
    if (p.size() < 2 || (p[0] != '/' && p[0] != '-')) {
      result.outcome = ParseResult::BAD_PARAMETER;
      result.badParameter = p;
      return result;
    }
    uint8_t code = NO_DEVICE_OVERRIDE;
    if (p[1] == '?') {
      result.outcome = ParseResult::HELP;
      return result;
    } else if (p[1] == 'E') {
      result.options.egaLayout = true;
    } else if (p[1] == 'P') {
      result.options.playOnly = true;
      // "/Psong.mod" leaves "SONG.MOD". A bare /P leaves an empty path with playOnly still set;
      // substr cannot throw here because p has at least two characters.
      result.options.playOnlyPath = p.substr(2, 80);
    } else if (deviceSwitch(p, code)) {
      // The last switch naming a device wins: "/S /14" leaves 8, while "/S /19" keeps the 5 from
      // /S.
      if (code != NO_DEVICE_OVERRIDE) result.options.deviceOverride = code;
    } else {
      result.outcome = ParseResult::BAD_PARAMETER;
      result.badParameter = p;
      return result;
    }
  }
  return result;
}

std::string helpText() {
  std::string t;
  auto line = [&t](const std::string& s) { t += s + "\n"; };
  line("");
  // The literal is split because a hexadecimal escape takes in every hex digit that follows:
  // joined, the 3 would become part of \xE1.
  line(
      "RUX  v0.05\xE1"
      "3");
  line("");
  line("Usage: RUX {param1} {param2...}");
  line("");
  line("/?     - This help");
  line("/I     - Output is Internal Speaker");
  for (int n = 1; n <= 4; ++n)
    line('/' + std::to_string(n) + "     - Output is JDAC (or other D/A converter) in LPT" + std::to_string(n));
  line("/S     - Output is Sound Blaster / ThunderBoard");
  line("/S3    - Output is Sound Blaster / ThunderBoard (80386 mode)");
  // Each pair gives both the switch and its two port digits: "23" yields /23 with LPT2 and LPT3.
  for (const char* pair : {"12", "13", "14", "23", "24", "34"})
    line(std::string("/") + pair + "    - Output is JDAC in LPT" + pair[0] + " and JDAC in LPT" + pair[1]);
  line("/M     - Output is MPU-compatible MIDI interface");
  line("/MA    - Output is MPU-compatible MIDI interface with Akai X7000/S700");
  line("/MS    - Output is Sound Blaster with MIDI interface");
  line("/MB    - Output is Sound Blaster with MIDI interface and Akai X7000/S700");
  line("/B1    - Output is BriteSounds' card using 0300h and 0301h");
  line("/B2    - Output is BriteSounds' card using 0278h and 0378h");
  line("/Pfile - Just play the modulefile and exit");
  line("/E     - EGA-mode (default is VGA)");
  return t;
}

// The parameter goes in unchanged, so the caller converts it to code page 437 first; ParseResult
// holds it in UTF-8.
std::string badParameterText(const std::string& parameter) {
  return "\nBad parameter: " + parameter + "\nType \"RUX /?\" to get help.\n";
}

}  // namespace rux
