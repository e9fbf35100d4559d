#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "files/byte_reader.h"
#include "files/dos_path.h"
#include "files/file_io.h"
#include "model/cp437.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

class DosPath : public ::testing::Test {
 protected:
  fs::path dir = uniqueTempFolder("rux-dospath");
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "Songs");
    std::ofstream(dir / "Songs" / "demo.rxm") << "x";
    std::ofstream(dir / "Songs" / "other.RXM") << "x";
    std::ofstream(dir / "Songs" / "notes.txt") << "x";
    fs::create_directories(dir / "Songs" / "sub.rxm");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dos(const std::string& tail) {
    std::string d = dir.string();
    std::replace(d.begin(), d.end(), '/', '\\');
    return "C:" + d + "\\" + tail;
  }
};

TEST_F(DosPath, ComponentsMatchWithoutCase) {
  EXPECT_EQ(resolveDosPath(dos("SONGS\\DEMO.RXM")), dir / "Songs" / "demo.rxm");
  EXPECT_TRUE(dosFileExists(dos("songs\\Demo.Rxm")));
  EXPECT_FALSE(dosFileExists(dos("SONGS\\MISSING.RXM")));
  EXPECT_FALSE(dosFileExists(dos("SONGS\\SUB.RXM")));
  EXPECT_EQ(resolveDosPath(dos("SONGS\\NEW.RXM")), dir / "Songs" / "NEW.RXM");
}

// Names are code page 437 inside RUX: \x94 is ö, \x99 Ö. DOS's capitals take in å ä ö ü é ç ñ æ.
TEST_F(DosPath, LettersBeyondAsciiMatchWithoutCase) {
  std::ofstream(dir / "Songs" / "pk\xC3\xB6.rxm") << "x";
  EXPECT_EQ(resolveDosPath(dos("SONGS\\PK\x99.RXM")), dir / "Songs" / "pk\xC3\xB6.rxm");
  EXPECT_EQ(resolveDosPath(dos("SONGS\\PK\x94.RXM")), dir / "Songs" / "pk\xC3\xB6.rxm");
  EXPECT_FALSE(dosFileExists(dos("SONGS\\PKO.RXM")));
}

TEST_F(DosPath, FindFilesListsRegularFilesMatchingThePattern) {
  auto names = findFiles(dos("SONGS\\"), "*.RXM");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"demo.rxm", "other.RXM"}));
  EXPECT_EQ(findFiles(dos("SONGS\\"), "*.*").size(), 3u);
  EXPECT_TRUE(findFiles(dos("NOWHERE\\"), "*.RXM").empty());
}

TEST_F(DosPath, ReplacingWriteKeepsTheOldFileOnFailure) {
  fs::path target = dir / "Songs" / "demo.rxm";
  std::vector<uint8_t> bytes = {1, 2, 3};
  ASSERT_TRUE(writeFileReplacing(target, bytes));
  EXPECT_EQ(*readWholeFile(target), bytes);
  EXPECT_FALSE(writeFileReplacing(dir / "Songs" / "sub.rxm", bytes));
  EXPECT_FALSE(writeFileReplacing(dir / "missing" / "x.rxm", bytes));
  EXPECT_FALSE(readWholeFile(dir / "missing").has_value());
}

// A name picked from the file list opens that file whatever bytes it holds: a backslash or a
// colon is part of the name, and characters code page 437 lacks are matched by the stand-ins
// the list shows for them. Typed names keep the DOS rules.
TEST_F(DosPath, NamesFromTheFileListOpenWhateverTheyHold) {
  const std::vector<std::string> names = {"back\\slash.RXM", "c:colon.RXM", "\xC3\xBCtf8-\xE2\x99\xAA.RXM",
                                          "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.MOD"};
  for (const std::string& name : names) std::ofstream(dir / "Songs" / name) << name;
  const std::vector<std::string> listed = findFiles(dos("SONGS\\"), "*.*");
  for (const std::string& shown : listed) {
    SCOPED_TRACE(shown);
    const fs::path opened = resolveDosPath(dos("SONGS\\") + shown);
    ASSERT_TRUE(dosFileExists(dos("SONGS\\") + shown));
    EXPECT_EQ(opened.parent_path(), dir / "Songs");
    EXPECT_EQ(utf8ToCp437(opened.filename().string()), shown);
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(listed.begin(), listed.end(), utf8ToCp437(name)), listed.end());
    std::ifstream in(resolveDosPath(dos("SONGS\\") + utf8ToCp437(name)));
    std::string held;
    std::getline(in, held);
    EXPECT_EQ(held, name);
  }
  // In the current folder, as the list gives names when no folder is set.
  const fs::path before = fs::current_path();
  fs::current_path(dir / "Songs");
  for (const std::string& name : names) EXPECT_EQ(resolveDosPath(utf8ToCp437(name)), fs::path(name)) << name;
  fs::current_path(before);
  EXPECT_EQ(resolveDosPath(dos("SONGS\\DEMO.RXM")), dir / "Songs" / "demo.rxm");
}

TEST(ByteReader, ReadsPastTheEndAsZero) {
  std::vector<uint8_t> data = {0x34, 0x12, 0xAB};
  ByteReader r(data);
  EXPECT_EQ(r.u16le(), 0x1234);
  EXPECT_FALSE(r.shortRead());
  EXPECT_EQ(r.u16be(), 0xAB00);
  EXPECT_TRUE(r.shortRead());
  std::array<uint8_t, 4> out{9, 9, 9, 9};
  r.seek(2);
  EXPECT_EQ(r.read(out), 1u);
  EXPECT_EQ(out[0], 0xAB);
  EXPECT_EQ(out[1], 9);
}

}  // namespace
}  // namespace rux
