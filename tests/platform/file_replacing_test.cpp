#include "platform/file_replacing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

const Bytes OLD = {'o', 'l', 'd'};
const Bytes NEW(1000, 'n');

Bytes contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

mode_t permissions(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return status.st_mode & 07777;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class FileReplacing : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(songs);
    fs::create_directories(elsewhere);
  }
  void TearDown() override {
    ::umask(savedMask);
    fs::remove_all(root);
  }

  fs::path root = uniqueTempFolder("rux-file-replacing");
  fs::path songs = root / "songs";
  fs::path elsewhere = root / "elsewhere";
  mode_t savedMask = ::umask(022);
};

// Someone who can write the folder plants links at every name a save might write through;
// whatever the save does, the files they lead to stay as they were.
TEST_F(FileReplacing, PlantedLinksLeadNowhere) {
  const fs::path target = songs / "song.RXM";
  put(target, OLD);
  const std::vector<std::string> planted = {"song.RXM.rux-new", "song.RXM.tmp", "song.RXM~",    ".song.RXM.swp",
                                            "song.RXM.new",     ".rux-new",     "song.RXM.bak", "#song.RXM#"};
  for (std::size_t i = 0; i < planted.size(); ++i) {
    const fs::path victim = elsewhere / ("victim" + std::to_string(i));
    put(victim, OLD);
    fs::create_symlink(victim, songs / planted[i]);
  }
  const std::set<std::string> before = namesIn(songs);
  ASSERT_TRUE(replaceFileContents(target, NEW));
  EXPECT_EQ(contents(target), NEW);
  for (std::size_t i = 0; i < planted.size(); ++i) {
    SCOPED_TRACE(planted[i]);
    EXPECT_EQ(contents(elsewhere / ("victim" + std::to_string(i))), OLD);
    EXPECT_TRUE(fs::is_symlink(songs / planted[i]));
  }
  EXPECT_EQ(namesIn(songs), before);
}

// A full disk, or a folder that cannot be written, fails the save: the old file stays whole
// and no temporary file is left.
TEST_F(FileReplacing, FailedSaveLeavesTheOldFileAndNoTemporary) {
  const fs::path target = songs / "song.RXM";
  put(target, OLD);
  {
    const FileSizeLimit fullDisk(NEW.size() / 2);
    EXPECT_FALSE(replaceFileContents(target, NEW));
  }
  EXPECT_EQ(contents(target), OLD);
  EXPECT_EQ(namesIn(songs), std::set<std::string>{"song.RXM"});

  fs::permissions(songs, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(songs.c_str(), W_OK) != 0) {  // root writes any folder
    EXPECT_FALSE(replaceFileContents(target, NEW));
    EXPECT_EQ(contents(target), OLD);
  }
  fs::permissions(songs, fs::perms::owner_all);
  EXPECT_EQ(namesIn(songs), std::set<std::string>{"song.RXM"});

  EXPECT_FALSE(replaceFileContents(songs / "missing" / "song.RXM", NEW));
  EXPECT_FALSE(replaceFileContents(target / "inside.RXM", NEW));
  fs::create_directory(songs / "folder.RXM");
  EXPECT_FALSE(replaceFileContents(songs / "folder.RXM", NEW));
  EXPECT_EQ(namesIn(songs), (std::set<std::string>{"folder.RXM", "song.RXM"}));
}

TEST_F(FileReplacing, KeepsTheModeOfTheFileItReplaces) {
  struct Case {
    mode_t mode;
    mode_t umask;
  };
  for (const Case c : {Case{0600, 022}, Case{0640, 077}, Case{0664, 022}, Case{0444, 022}, Case{0755, 077}}) {
    SCOPED_TRACE(c.mode);
    const fs::path target = songs / "song.RXM";
    put(target, OLD);
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
    ::umask(c.umask);
    ASSERT_TRUE(replaceFileContents(target, NEW));
    EXPECT_EQ(contents(target), NEW);
    EXPECT_EQ(permissions(target), c.mode);
    fs::remove(target);
  }
}

TEST_F(FileReplacing, NewFileGetsTheUmasksMode) {
  for (const mode_t mask : {022, 077, 002}) {
    const fs::path target = songs / ("new" + std::to_string(mask) + ".RXM");
    ::umask(mask);
    ASSERT_TRUE(replaceFileContents(target, NEW));
    EXPECT_EQ(permissions(target), 0666 & ~mask);
  }
}

TEST_F(FileReplacing, KeepsTheOwnerWhereTheUserMay) {
  const fs::path target = songs / "theirs.RXM";
  put(target, OLD);
  if (::chown(target.c_str(), 4321, 4321) != 0) GTEST_SKIP() << "only root gives files away";
  ASSERT_TRUE(replaceFileContents(target, NEW));
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4321u);
}

// Saving to a link replaces the file it names, in that file's folder; the links stay links.
TEST_F(FileReplacing, SavesThroughLinksToTheFileTheyName) {
  const fs::path real = elsewhere / "real.RXM";
  put(real, OLD);
  ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
  fs::create_symlink("../elsewhere/real.RXM", songs / "LINK.RXM");  // relative to the link's folder
  fs::create_symlink(songs / "LINK.RXM", root / "CHAIN.RXM");
  fs::create_symlink("songs/LINK.RXM", root / "RELCHAIN.RXM");
  for (const fs::path& via : {songs / "LINK.RXM", root / "CHAIN.RXM", root / "RELCHAIN.RXM"}) {
    SCOPED_TRACE(via);
    const std::string name = via.string();
    const Bytes bytes(name.begin(), name.end());
    ASSERT_TRUE(replaceFileContents(via, bytes));
    EXPECT_EQ(contents(real), bytes);
    EXPECT_EQ(permissions(real), 0600u);
    EXPECT_TRUE(fs::is_symlink(via));
  }
  EXPECT_EQ(namesIn(elsewhere), std::set<std::string>{"real.RXM"});
  EXPECT_EQ(namesIn(songs), std::set<std::string>{"LINK.RXM"});

  fs::create_symlink("made.RXM", songs / "DANGLING.RXM");
  ASSERT_TRUE(replaceFileContents(songs / "DANGLING.RXM", NEW));
  EXPECT_EQ(contents(songs / "made.RXM"), NEW);

  fs::create_symlink("LOOP2.RXM", songs / "LOOP1.RXM");
  fs::create_symlink("LOOP1.RXM", songs / "LOOP2.RXM");
  EXPECT_FALSE(replaceFileContents(songs / "LOOP1.RXM", NEW));
  EXPECT_TRUE(fs::is_symlink(songs / "LOOP1.RXM"));
}

// A hard link is split: keeping it would mean writing the file in place, which a failure
// would leave half written.
TEST_F(FileReplacing, HardLinkIsSplit) {
  const fs::path target = songs / "song.RXM";
  put(target, OLD);
  fs::create_hard_link(target, elsewhere / "same.RXM");
  ASSERT_TRUE(replaceFileContents(target, NEW));
  EXPECT_EQ(contents(target), NEW);
  EXPECT_EQ(contents(elsewhere / "same.RXM"), OLD);
}

// The temporary name does not grow with the target's: a name as long as the file system takes
// saves.
TEST_F(FileReplacing, LongestNameSaves) {
  const fs::path target = songs / (std::string(251, 'x') + ".RXM");
  ASSERT_EQ(target.filename().string().size(), 255u);
  ASSERT_TRUE(replaceFileContents(target, OLD));
  ASSERT_TRUE(replaceFileContents(target, NEW));
  EXPECT_EQ(contents(target), NEW);
  EXPECT_EQ(namesIn(songs).size(), 1u);
}

// A file written piece by piece (a render as it is made) replaces the old one at its finish,
// and not at all when it is given up: the old file stays and no temporary file is left.
TEST_F(FileReplacing, PiecesReplaceTheFileOnlyAtTheFinish) {
  put(songs / "song.WAV", OLD);
  {
    ReplacingFile file(songs / "song.WAV");
    for (int piece = 0; piece < 10; ++piece) ASSERT_TRUE(file.write(Bytes(100, uint8_t('a' + piece))));
    EXPECT_EQ(contents(songs / "song.WAV"), OLD) << "before the finish";
    EXPECT_EQ(namesIn(songs).size(), 2u) << "the old file and the temporary one";
    ASSERT_TRUE(file.finish());
  }
  Bytes pieces;
  for (int piece = 0; piece < 10; ++piece) pieces.insert(pieces.end(), 100, uint8_t('a' + piece));
  EXPECT_EQ(contents(songs / "song.WAV"), pieces);
  {
    ReplacingFile given(songs / "song.WAV");
    ASSERT_TRUE(given.write(NEW));
  }
  EXPECT_EQ(contents(songs / "song.WAV"), pieces);
  EXPECT_EQ(namesIn(songs), std::set<std::string>{"song.WAV"});
  ReplacingFile nowhere(songs / "no folder" / "song.WAV");
  EXPECT_FALSE(nowhere.write(NEW));
  EXPECT_FALSE(nowhere.finish());
}

}  // namespace
}  // namespace rux
