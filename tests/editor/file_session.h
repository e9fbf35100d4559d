#pragma once
// A whole editor on the headless display for the file and view tests: the real main loop, a
// script of steps that each type keys or look at the screen when the editor waits, and a
// temporary folder for the files.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/input_wait.h"
#include "editor/main_loop.h"
#include "platform/audio_devices.h"
#include "platform/headless_display.h"
#include "platform/sndfile_reader.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

// The DOS form of a Linux folder, ending with a backslash, as a directory slot holds it.
std::string dosFolder(const fs::path& folder) {
  std::string text = folder.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  if (text.empty() || text.back() != '\\') text += '\\';
  return text;
}

// A short folder name for the running test: directory slots hold 52 characters.
std::string testName() {
  return std::to_string(std::hash<std::string>{}(::testing::UnitTest::GetInstance()->current_test_info()->name()) %
                        100000);
}

class FileSession {
 public:
  using Step = std::function<void(FileSession&)>;

  explicit FileSession(const std::string& name)
      : folder(uniqueTempFolder("rxfu-" + name)),
        engine(module.arena),
        config(ConfigBlock::shipped()),
        editor(module, engine, config, state, screen, display, operations) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    registerEditorOperations(operations);
    editor.soundFiles = &soundFiles;
    editor.renderDevices = &renderDevices;
    screen.setColours(config.colourTable());
    // A directory slot holds at most 52 characters.
    if (dosFolder(folder).size() > ConfigBlock::DIRECTORY_CAPACITY) ADD_FAILURE() << "folder name too long: " << folder;
    for (int slot = 0; slot < DIR_SLOTS; ++slot) config.setDirectory(slot, dosFolder(folder));
    display.setIdleHook([this](HeadlessDisplay&) { return nextStep(); });
  }
  ~FileSession() {
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, ec);
    fs::remove_all(folder, ec);
  }

  // ---- the script
  void then(Step step) { steps_.push_back(std::move(step)); }
  void keys(const std::string& text) { display.pushText(text); }
  void scan(uint8_t code) { display.pushScan(code); }
  void enter() { display.pushCharacter(KEY_ENTER); }
  void esc() { display.pushCharacter(KEY_ESC); }
  // A prompt's line emptied (a save offers the module's name), the text typed and taken.
  void answer(const std::string& text) {
    display.pushCharacter(KEY_CTRL_X);
    keys(text);
    enter();
  }
  // F4 (File) or F7 (Samples), then Down to the item (1-based) and Enter.
  void menuItem(uint8_t menuScan, int item) {
    scan(menuScan);
    scan(SCAN_HOME);
    for (int i = 1; i < item; ++i) scan(SCAN_DOWN);
    enter();
  }
  // Edit / Clear all, answered Y.
  void clearAll() {
    menuItem(SCAN_F6, 8);
    keys("y");
  }
  // Runs the editor until the script has run out (the main loop then leaves).
  void run() { runEditor(editor); }

  // ---- what the screen shows
  std::string text(int row, int column, int length) const { return screen.text(row, column, length); }
  std::string messageRow() const { return screen.rowText(25); }
  uint8_t attribute(int row, int column) const { return screen.attribute(row, column); }
  std::string path(const std::string& name) const { return dosFolder(folder) + name; }

  fs::path folder;
  Module module;
  Engine engine;
  ConfigBlock config;
  EditorState state;
  Screen screen;
  HeadlessDisplay display;
  OperationTable operations;
  SndfileReader soundFiles;
  AudioDevices renderDevices;
  Editor editor;

 private:
  bool nextStep() {
    if (steps_.empty()) return false;
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(*this);
    return true;
  }
  std::deque<Step> steps_;
};

}  // namespace
}  // namespace rux
