#include "setup/setup_dialogs.h"

#include <mutex>
#include <string>

#include "editor/windows.h"
#include "engine/output_codes.h"
#include "engine/sample_table.h"
#include "setup/answer_rules.h"
#include "setup/ihertz_change.h"

namespace rux {

namespace {

constexpr LineFlags UPPER_CASE{.upperCase = true};
constexpr LineFlags DIGITS{.upperCase = true, .digitsOnly = true};

// Where the Directories window shows its lines: label and directory from column 8.
constexpr int DIRECTORY_FIRST_ROW = 23;
constexpr int DIRECTORY_COLUMN = 8;
constexpr int DIRECTORY_LABEL_LENGTH = 13;

// The engine plays through the ports of the configured output device from now on.
void selectConfiguredOutput(Editor& e) {
  auto selection = outputSelectionFor(e.config.outputDevice(), e.config.sbPort());
  if (!selection) return;
  std::lock_guard lock(e.engine.mutex());
  e.engine.selectOutput(selection->kind, selection->port1, selection->port2);
}

// Shows the refusal and returns true while a song plays.
bool refusedWhilePlaying(Editor& e, std::string_view message) {
  if (!e.engine.isPlaying()) return false;
  messageAndWait(e, message);
  return true;
}

void rebuildStepTables(Editor& e) {
  std::lock_guard lock(e.engine.mutex());
  e.engine.buildStepTables(e.config.pHertz(), e.config.iHertz());
}

}  // namespace

void directoriesDialog(Editor& e) {
  openWindow(e, 5, 21, 75, 31);
  for (int line = 0; line < DIR_SLOTS; ++line) {
    int slot = DIRECTORY_ORDER[line];
    e.screen.putText(DIRECTORY_FIRST_ROW + line, DIRECTORY_COLUMN,
                     std::string(directoryLabel(slot)) + e.config.directory(slot));
  }
  for (int line = 0; line < DIR_SLOTS; ++line) {
    int slot = DIRECTORY_ORDER[line];
    int start = (DIRECTORY_FIRST_ROW + line) * SCREEN_COLUMNS + DIRECTORY_COLUMN + DIRECTORY_LABEL_LENGTH - 1;
    LineResult edited = lineEdit(e, start, UPPER_CASE, int(ConfigBlock::DIRECTORY_CAPACITY), e.config.directory(slot));
    if (!edited.accepted) break;
    e.config.setDirectory(slot, directoryFromAnswer(edited.text));
  }
  closeWindow(e);
}

void outputDialog(Editor& e) {
  if (refusedWhilePlaying(e, "Can't change output while playing!")) {
    e.state.akaiLoaded = false;
    return;
  }
  std::string answer =
      prompt(e, UPPER_CASE, 2,
             "I=Internal, 1n..4n=JDAC, Sn=SB, Mx=MIDI, Bn=BriteSounds: ", outputCodeText(e.config.outputDevice()));
  e.config.setOutputDevice(outputCodeFromAnswer(answer, e.config.outputDevice()));
  selectConfiguredOutput(e);
  e.state.akaiLoaded = false;
}

void sbAddressDialog(Editor& e) {
  std::string answer = prompt(e, DIGITS, 4, "Sound Blaster's IO-address: ", sbPortText(e.config.sbPort()));
  e.config.setSbPort(sbPortFromAnswer(answer, e.config.sbPort()));
  // Only the two sampled Sound Blaster outputs take the new address at once; the MIDI ones
  // find it at their next start.
  uint8_t code = e.config.outputDevice();
  if (code == OUTPUT_SOUND_BLASTER || code == OUTPUT_SOUND_BLASTER_386) selectConfiguredOutput(e);
}

void pHertzDialog(Editor& e) {
  if (refusedWhilePlaying(e, "Can't change PHertz while playing!")) return;
  std::string answer = prompt(e, DIGITS, 5, "PHertz: ", std::to_string(e.config.pHertz()));
  e.config.setPHertz(pHertzFromAnswer(answer, e.config.pHertz()));
  rebuildStepTables(e);
  e.state.refreshMask |= REFRESH_PHERTZ;
}

void iHertzDialog(Editor& e) {
  if (refusedWhilePlaying(e, IHERTZ_WHILE_PLAYING_TEXT)) return;
  const uint16_t current = e.config.iHertz();
  uint32_t typed = rateFromAnswer(prompt(e, DIGITS, 5, "IHertz: ", std::to_string(current)));
  if (rateAccepted(typed)) {
    IHertzChange change;
    {
      std::lock_guard lock(e.engine.mutex());
      change = changeIHertz(e.module, current, uint16_t(typed));
    }
    if (change == IHertzChange::TOO_BIG) messageAndWait(e, "New IHertz too big, try smaller.");
    if (change == IHertzChange::CHANGED) {
      e.config.setIHertz(uint16_t(typed));
      // The sampler holds the samples at the old rate: they go to it again at the next play.
      e.state.akaiLoaded = false;
    }
  }
  {
    std::lock_guard lock(e.engine.mutex());
    e.engine.buildStepTables(e.config.pHertz(), e.config.iHertz());
    sendSampleTable(e.module, e.engine);
  }
  e.state.refreshMask |= REFRESH_FREE_MEMORY | REFRESH_IHERTZ;
}

}  // namespace rux
