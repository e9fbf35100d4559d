// ruxtool convert as a user runs it: the real program on the corpus files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/file_io.h"
#include "files/foreign_module.h"
#include "files/module_file.h"
#include "tests/support/corpus.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

class ConvertCommand : public ::testing::Test {
 protected:
  fs::path dir = uniqueTempFolder("rux-convert");
  fs::path corpus = test::corpusPath("real");
  std::string errors;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string output;

  int ruxtool(const std::string& arguments) {
    std::string command = "XDG_CONFIG_HOME=" + (dir / "config").string() + " " + RUX_BUILD_DIR + "/ruxtool " +
                          arguments + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
    int status = std::system(command.c_str());
    std::stringstream text, out;
    text << std::ifstream(dir / "err").rdbuf();
    out << std::ifstream(dir / "out").rdbuf();
    errors = text.str();
    output = out.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int convert(const std::string& in, const std::string& out) { return ruxtool("convert " + in + " " + out); }
};

TEST_F(ConvertCommand, ForeignFilesBecomeModulesAndMods) {
  RUX_SKIP_WITHOUT_CORPUS(corpus);
  for (const char* name : {"blue-damage.mod", "jimmy.stm"}) {
    SCOPED_TRACE(name);
    fs::path rxm = dir / "song.RXM";
    ASSERT_EQ(convert((corpus / name).string(), rxm.string()), 0) << errors;
    Module fromFile;
    uint16_t iHertz = 0;
    ASSERT_EQ(readModuleBytes(*readWholeFile(rxm), fromFile, iHertz), ReadOutcome::READ);
    // A MOD brings its samples at four times the Amiga's C-2 rate, an STM's go to IHertz.
    EXPECT_EQ(iHertz, std::string(name) == "jimmy.stm" ? 8448 : 33148);
    Module imported;
    ASSERT_TRUE(convertForeignModule(*foreignFormatFor(fs::path(name).extension().string()),
                                     *readWholeFile(corpus / name), 8448, imported)
                    .accepted());
    EXPECT_EQ(fromFile.header.name, imported.header.name);
    EXPECT_EQ(fromFile.orderList, imported.orderList);
    for (int s = 0; s < SAMPLE_SLOTS; ++s) EXPECT_EQ(fromFile.samples[s].length, imported.samples[s].length) << s;
    // And on to a MOD, which reads back as the same song.
    fs::path mod = dir / "song.mod";
    ASSERT_EQ(convert(rxm.string(), mod.string()), 0) << errors;
    Module back;
    ASSERT_TRUE(convertMod(*readWholeFile(mod), back).accepted());
    EXPECT_EQ(back.orderList, imported.orderList);
  }
  // jimmy.stm's samples are held at 8448 Hz, which the MOD's rate does not divide; its first
  // row sets a volume on every track, and two of them give way to the speed and the bpm.
  ASSERT_EQ(convert((corpus / "jimmy.stm").string(), (dir / "jimmy.mod").string()), 0);
  EXPECT_EQ(errors, "Event volumes a MOD cannot hold are left out.\nSamples converted from IHertz to 8287 Hz.\n");
}

// The corpus songs play as long as other players find (blue-damage 44.8 s, jimmy 122.75 s at
// Scream Tracker 2's rows of 0.12 s, zob-the-zob 139.2 s), within 1 %; crystals.mod holds eight
// tracks and is refused.
TEST_F(ConvertCommand, CorpusSongsPlayAsLongAsElsewhere) {
  RUX_SKIP_WITHOUT_CORPUS(corpus);
  struct Case {
    const char* name;
    double low, high;
  };
  for (Case c : {Case{"blue-damage.mod", 44.8 * 0.99, 44.8 * 1.01}, Case{"jimmy.stm", 122.75 * 0.99, 122.75 * 1.01},
                 Case{"zob-the-zob.mod", 139.2 * 0.99, 139.2 * 1.01}}) {
    ASSERT_EQ(ruxtool("info " + (corpus / c.name).string()), 0) << errors;
    auto at = output.find("Duration: ");
    ASSERT_NE(at, std::string::npos) << output;
    double seconds = std::stod(output.substr(at + 10));
    EXPECT_GE(seconds, c.low) << c.name;
    EXPECT_LE(seconds, c.high) << c.name;
  }
}

TEST_F(ConvertCommand, Refusals) {
  std::ofstream(dir / "bad.stm") << "not a module at all, thirty bytes";
  EXPECT_EQ(convert((dir / "bad.stm").string(), (dir / "out.rxm").string()), 1);
  EXPECT_EQ(errors, (dir / "bad.stm").string() + ": Not a STM-file! Can't load.\n");
  EXPECT_FALSE(fs::exists(dir / "out.rxm"));
  EXPECT_EQ(convert((dir / "bad.stm").string(), (dir / "out.wav").string()), 2);
  EXPECT_NE(errors.find("RUX writes .RXM and .MOD files"), std::string::npos);
  EXPECT_EQ(convert((dir / "none.mod").string(), (dir / "out.rxm").string()), 1);
  EXPECT_NE(convert("", ""), 0);
}

}  // namespace
}  // namespace rux
