#pragma once
// A module with its engine, configuration, editor state and scripted dialog, and a short
// temporary folder for their files (a directory slot holds at most 52 characters).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "platform/sndfile_reader.h"
#include "scripted_dialog.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

class FilesSession : public ::testing::Test {
 protected:
  std::filesystem::path dir = uniqueTempFolder("rux-files");
  Module module;
  Engine engine{module.arena};
  ConfigBlock config = ConfigBlock::shipped();
  EditorState state;
  ScriptedDialog dialog;
  SndfileReader sounds;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writes a file into the folder; returns its path.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return (dir / name).string();
  }
};

}  // namespace
}  // namespace rux
