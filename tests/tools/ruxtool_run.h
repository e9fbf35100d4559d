#pragma once
// ruxtool as a user runs it: the real program, with its output in files, under the shipped
// configuration in a folder of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "engine/tables.h"
#include "files/config_store.h"
#include "files/file_io.h"
#include "files/module_file.h"
#include "tests/support/corpus.h"
#include "tests/support/foreign_files.h"
#include "tests/support/song_builder.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Ruxtool : public ::testing::Test {
 protected:
  fs::path dir = uniqueTempFolder("rux-tool");
  std::string out, err;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs ruxtool with the shipped configuration (PHertz 10026, IHertz 8448), after the shell
  // commands of before (a limit).
  int ruxtool(const std::string& arguments, const std::string& before = "") {
    const std::string command = before + "XDG_CONFIG_HOME=" + (dir / "config").string() + " " + RUX_BUILD_DIR +
                                "/ruxtool " + arguments + " >" + (dir / "out").string() + " 2>" +
                                (dir / "err").string();
    int status = std::system(command.c_str());
    out = slurp(dir / "out");
    err = slurp(dir / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // One pattern of rows rows at tempo 120, 16/16; a loud looping sample on track 1, and on
  // the last row the given effect.
  std::string song(int rows, uint8_t lastEffect = 0, uint8_t lastParameter = 0) {
    Module m;
    m.header.name.assign("Tool song");
    test::layoutPatterns(m, [rows](int p) { return p == 1 ? rows : 0; });
    NoteEvent n = EMPTY_EVENT;
    n.setNote(0x40);
    m.setEvent(1, 0, 0, n);
    NoteEvent last = EMPTY_EVENT;
    last.setEffect(lastEffect);
    last.setParameter(lastParameter);
    m.setEvent(1, rows - 1, 3, last);
    test::placeSample(m, 0, std::vector<uint8_t>(160, 255), 0, 160);
    VolumeTables tables;
    buildVolumeTables(tables, 100);
    const std::string path = (dir / "song.rxm").string();
    EXPECT_TRUE(writeModuleFile(path, m, 8448, tables, ModuleFileKind::MODULE));
    return path;
  }
};

}  // namespace
}  // namespace rux
