// Render (Alt-R) as a user has it: the WAV file it writes is the one ruxtool render writes of
// the saved module; Esc while it renders leaves no file; a folder that cannot be written says
// so and holds no file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/song_render_window.h"
#include "engine/output_codes.h"
#include "file_session.h"
#include "files/file_io.h"
#include "model/user_dialog.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

// A song of one pattern of rows rows: a looping sample on track 1 and a short one on track 3.
void composeSong(Module& module, int rows) {
  test::layoutPatterns(module, [rows](int p) { return p == 1 ? rows : 0; });
  std::vector<uint8_t> wave;
  for (int i = 0; i < 400; ++i) wave.push_back(uint8_t(i % 40 < 20 ? 60 : 200));
  test::placeSample(module, 0, wave, 100, 400);
  test::placeSample(module, 1, std::vector<uint8_t>(300, 230));
  module.setEvent(1, 0, 0, test::note(0x40, 0));
  module.setEvent(1, 1, 2, test::note(0x47, 1, 0, 0, 30));
  module.setEvent(1, rows / 2, 0, test::note(0x35, 0));
}

// The text inside the message window's frame.
std::string messageOf(const FileSession& f) {
  const std::string row = f.messageRow();
  const auto left = row.find('\xBA');
  const auto right = row.find('\xBA', left + 1);
  if (right == std::string::npos) return "";
  const std::string inside = row.substr(left + 1, right - left - 1);
  const auto first = inside.find_first_not_of(' ');
  return first == std::string::npos ? "" : inside.substr(first, inside.find_last_not_of(' ') - first + 1);
}

int ruxtoolRender(const fs::path& folder, const std::string& arguments) {
  fs::create_directories(folder / "config");
  const std::string command = "XDG_CONFIG_HOME='" + (folder / "config").string() + "' " + RUX_BUILD_DIR +
                              "/ruxtool render " + arguments + " 2>/dev/null";
  return std::system(command.c_str());
}

TEST(SongRenderWindow, AltRWritesTheWavRuxtoolRendersOfTheSavedModule) {
  // The speaker, the converter pair and the FM chip.
  for (uint8_t output : {OUTPUT_SPEAKER, uint8_t(6), uint8_t(19)}) {
    FileSession s(testName());
    composeSong(s.module, 12);
    s.config.setOutputDevice(output);
    const OutputSelection selection = *outputSelectionFor(output, s.config.sbPort());
    s.engine.selectOutput(selection.kind, selection.port1, selection.port2);
    std::string said;
    s.then([](FileSession& f) {
      f.scan(SCAN_ALT_W);
      f.keys("SONG");
      f.enter();
      f.enter();  // "File ... saved."
    });
    s.then([](FileSession& f) {
      f.scan(SCAN_ALT_R);
      f.enter();  // the name offered: SONG.WAV
    });
    s.then([&said](FileSession& f) { said = messageOf(f); });
    s.run();
    SCOPED_TRACE(int(output));
    // A long path keeps its start and its end in the window.
    EXPECT_EQ(said.substr(0, 18), "Song rendered to \"");
    EXPECT_EQ(said.substr(said.size() - 35), "SONG.WAV\", playing time 000:01.499.");
    const auto rendered = readWholeFile(s.folder / "SONG.WAV");
    ASSERT_TRUE(rendered);
    ASSERT_EQ(
        ruxtoolRender(s.folder, "'" + (s.folder / "SONG.RXM").string() + "' '" + (s.folder / "tool.wav").string() +
                                    "' --kind " + std::to_string(int(selection.kind))),
        0);
    EXPECT_TRUE(*rendered == *readWholeFile(s.folder / "tool.wav"));
    EXPECT_EQ(rendered->size(), 44 + 15036u * uint32_t(selection.kind == KIND_STEREO_JDAC ? 2 : 1));
  }
}

TEST(SongRenderWindow, TheNameOfferedIsTheSongFilesWithWav) {
  FileSession s(testName());
  EXPECT_EQ(renderFileName(s.editor), "NONAME.WAV");
  s.editor.history.filed.path = "C:\\MUSIC\\TUNE.RXM";
  EXPECT_EQ(renderFileName(s.editor), "TUNE.WAV");
  s.editor.history.filed.path = "/tmp/x.y/BEAT";
  EXPECT_EQ(renderFileName(s.editor), "BEAT.WAV");
}

TEST(SongRenderWindow, EscWhileRenderingLeavesNoFile) {
  FileSession s(testName());
  composeSong(s.module, 480);  // a minute: ten stretches to render
  std::string during, after;
  s.then([](FileSession& f) {
    f.scan(SCAN_ALT_R);
    f.keys("\x18LONG");
    f.enter();
  });
  // The first look for Esc between two stretches.
  s.then([&during](FileSession& f) {
    during = f.messageRow();
    f.esc();
  });
  s.then([&after](FileSession& f) { after = f.messageRow(); });
  s.run();
  EXPECT_NE(during.find("Rendering \xDB\xDB\xDB\xDB\xB0"), std::string::npos) << during;
  EXPECT_EQ(after.find("Rendering"), std::string::npos) << after;
  EXPECT_EQ(std::distance(fs::directory_iterator(s.folder), fs::directory_iterator()), 0);
}

TEST(SongRenderWindow, AFolderThatCannotBeWrittenSaysSoAndHoldsNoFile) {
  FileSession s(testName());
  composeSong(s.module, 12);
  s.config.setDirectory(DIR_MODULES, dosFolder(s.folder / "missing"));
  std::string said;
  s.then([](FileSession& f) {
    f.scan(SCAN_ALT_R);
    f.enter();
  });
  s.then([&said](FileSession& f) { said = messageOf(f); });
  s.run();
  // The message window keeps the start and the end of a long message: the reason shows.
  EXPECT_TRUE(said.starts_with("Can't create file \"" + s.folder.string().substr(0, 10))) << said;
  EXPECT_TRUE(said.ends_with(".WAV\": no such file or directory.")) << said;
  EXPECT_EQ(std::distance(fs::directory_iterator(s.folder), fs::directory_iterator()), 0);
}

TEST(SongRenderWindow, MidiOutputsHaveNothingToRender) {
  FileSession s(testName());
  composeSong(s.module, 12);
  s.config.setOutputDevice(OUTPUT_MPU);
  std::string said;
  s.then([](FileSession& f) { f.scan(SCAN_ALT_R); });
  s.then([&said](FileSession& f) { said = messageOf(f); });
  s.run();
  EXPECT_EQ(said, "Can't render MIDI output!");
  EXPECT_EQ(std::distance(fs::directory_iterator(s.folder), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace rux
