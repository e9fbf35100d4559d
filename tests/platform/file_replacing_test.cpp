#include "platform/file_replacing.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/ending_signals.h"
#include "tests/support/file_size_limit.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

const Bytes OLD = {'o', 'l', 'd'};
// Longer than OLD, and long enough that a size limit can stop a save partway through the bytes.
const Bytes NEW(1000, 'n');

// A file that cannot be opened reads as empty, which equals neither OLD nor NEW, so a vanished
// target fails the comparison.
Bytes contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put(const fs::path& path, const Bytes& bytes) {
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the bytes
  // are in the file when put returns.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

mode_t permissions(const fs::path& path) {
  struct stat status {};
  // stat follows links, so a link reports the mode of the file it leads to. If the call fails, the
  // zeroed status gives mode 0.
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  // Drops the file type bits and keeps the permissions with set-user-id, set-group-id and sticky.
  return status.st_mode & 07777;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  // The iterator lists hidden names and links too, under their own names, so a temporary file left
  // behind shows up whatever it is called.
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
    // remove_all deletes links themselves and does not follow them.
    fs::remove_all(root);
  }

  // Members are initialised in the order they are declared, so root has to stay above the two
  // folders built from it.
  fs::path root = uniqueTempFolder("rux-file-replacing");
  fs::path songs = root / "songs";
  fs::path elsewhere = root / "elsewhere";
  // umask can be read only by setting it. This call sets 022 for the test and returns the earlier
  // mask for TearDown.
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
    // One victim for each link, so a changed victim tells which planted name was written through.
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
  // The links are still there under their names, and the save added no name of its own.
  EXPECT_EQ(namesIn(songs), before);
}

// A full disk, or a folder that cannot be written, fails the save: the old file stays whole
// and no temporary file is left.
TEST_F(FileReplacing, FailedSaveLeavesTheOldFileAndNoTemporary) {
  const fs::path target = songs / "song.RXM";
  put(target, OLD);
  {
    // The limit is 500 bytes: OLD's 3 would fit, NEW's 1000 do not, so the save has to fail while
    // writing. The block ends the limit before the checks that follow.
    const FileSizeLimit fullDisk(NEW.size() / 2);
    EXPECT_FALSE(replaceFileContents(target, NEW));
  }
  EXPECT_EQ(contents(target), OLD);
  EXPECT_EQ(namesIn(songs), std::set<std::string>{"song.RXM"});

  // Without the write right the folder can still be listed and searched, but no name can be
  // created or renamed in it.
  fs::permissions(songs, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(songs.c_str(), W_OK) != 0) {  // root writes any folder
    EXPECT_FALSE(replaceFileContents(target, NEW));
    EXPECT_EQ(contents(target), OLD);
  }
  // The right comes back before the next step makes a folder here and TearDown empties the tree.
  fs::permissions(songs, fs::perms::owner_all);
  EXPECT_EQ(namesIn(songs), std::set<std::string>{"song.RXM"});

  EXPECT_FALSE(replaceFileContents(songs / "missing" / "song.RXM", NEW));
  // Here a plain file stands where the path needs a folder, while the line above names a folder
  // that does not exist.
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
    ASSERT_TRUE(replaceFileContents(target, NEW, ReadOnlyFiles::REPLACED));
    EXPECT_EQ(contents(target), NEW);
    EXPECT_EQ(permissions(target), c.mode);
    fs::remove(target);
  }
}

// A file kept read-only (its owner's own, or one that nobody may write, which root could) is
// replaced only when the caller says that the user agreed; otherwise the save says why.
TEST_F(FileReplacing, ReadOnlyFileIsReplacedOnlyWhenTheUserAgreed) {
  for (const mode_t mode : {0444, 0400, 0555}) {
    SCOPED_TRACE(mode);
    const fs::path target = songs / "song.RXM";
    put(target, OLD);
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    EXPECT_TRUE(isReadOnlyFile(target));
    const Written refused = replaceFileContents(target, NEW);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.reason, SaveRefusal::READ_ONLY);
    EXPECT_EQ(refused.reason.message(), "the file is read-only");
    EXPECT_EQ(contents(target), OLD);
    EXPECT_EQ(namesIn(songs), std::set<std::string>{"song.RXM"});
    ASSERT_TRUE(replaceFileContents(target, NEW, ReadOnlyFiles::REPLACED));
    EXPECT_EQ(contents(target), NEW);
    EXPECT_EQ(permissions(target), mode);
    fs::remove(target);
  }
  put(songs / "open.RXM", OLD);
  EXPECT_FALSE(isReadOnlyFile(songs / "open.RXM"));
  EXPECT_FALSE(isReadOnlyFile(songs / "absent.RXM"));
  EXPECT_TRUE(replaceFileContents(songs / "open.RXM", NEW));
}

// Every failure keeps the system's reason, which the messages show.
TEST_F(FileReplacing, AFailedSaveSaysWhy) {
  put(songs / "song.RXM", OLD);
  fs::create_directory(songs / "folder.RXM");
  fs::create_symlink("LOOP2.RXM", songs / "LOOP1.RXM");
  fs::create_symlink("LOOP1.RXM", songs / "LOOP2.RXM");
  struct Case {
    fs::path target;
    int error;
  };
  for (const Case& c : {Case{songs / "missing" / "song.RXM", ENOENT}, Case{songs / "song.RXM" / "inside.RXM", ENOTDIR},
                        Case{songs / "folder.RXM", EISDIR}, Case{songs / "LOOP1.RXM", ELOOP}}) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(replaceFileContents(c.target, NEW).reason, std::error_code(c.error, std::generic_category()));
  }
  const FileSizeLimit fullDisk(NEW.size() / 2);
  EXPECT_EQ(replaceFileContents(songs / "song.RXM", NEW).reason, std::errc::file_too_large);
  EXPECT_EQ(contents(songs / "song.RXM"), OLD);
}

TEST_F(FileReplacing, NewFileGetsTheUmasksMode) {
  for (const mode_t mask : {022, 077, 002}) {
    // The mask goes into the name in decimal, so 022 gives new18.RXM. Each round thus has its own
    // name and no older file whose mode could be kept.
    const fs::path target = songs / ("new" + std::to_string(mask) + ".RXM");
    ::umask(mask);
    ASSERT_TRUE(replaceFileContents(target, NEW));
    // 0666 under 022 gives 0644, under 077 gives 0600 and under 002 gives 0664.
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
  // Two links to follow: an absolute one to LINK.RXM, then the relative one from there.
  // RELCHAIN.RXM below is relative at both steps, each counted from the folder of the link being
  // read.
  fs::create_symlink(songs / "LINK.RXM", root / "CHAIN.RXM");
  fs::create_symlink("songs/LINK.RXM", root / "RELCHAIN.RXM");
  for (const fs::path& via : {songs / "LINK.RXM", root / "CHAIN.RXM", root / "RELCHAIN.RXM"}) {
    SCOPED_TRACE(via);
    const std::string name = via.string();
    // The bytes saved are the path itself, so each round writes something different and what an
    // earlier round left cannot pass for this one's.
    const Bytes bytes(name.begin(), name.end());
    ASSERT_TRUE(replaceFileContents(via, bytes));
    EXPECT_EQ(contents(real), bytes);
    EXPECT_EQ(permissions(real), 0600u);
    EXPECT_TRUE(fs::is_symlink(via));
  }
  // The new file took the old one's place in elsewhere, and neither folder keeps a temporary.
  EXPECT_EQ(namesIn(elsewhere), std::set<std::string>{"real.RXM"});
  EXPECT_EQ(namesIn(songs), std::set<std::string>{"LINK.RXM"});

  // The link names a file that does not exist yet. The save creates it in the link's folder and
  // succeeds.
  fs::create_symlink("made.RXM", songs / "DANGLING.RXM");
  ASSERT_TRUE(replaceFileContents(songs / "DANGLING.RXM", NEW));
  EXPECT_EQ(contents(songs / "made.RXM"), NEW);

  // Each link names the other, so following them reaches no file. The save must give up and leave
  // the link as it is.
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
  // 251 + 4 = 255 bytes, the longest name common file systems take. A temporary name made by
  // adding to this one would be refused.
  const fs::path target = songs / (std::string(251, 'x') + ".RXM");
  ASSERT_EQ(target.filename().string().size(), 255u);
  // The first save creates the file and the second replaces it, so both ways are tried with the
  // long name.
  ASSERT_TRUE(replaceFileContents(target, OLD));
  ASSERT_TRUE(replaceFileContents(target, NEW));
  EXPECT_EQ(contents(target), NEW);
  EXPECT_EQ(namesIn(songs).size(), 1u);
}

// In a sticky folder that everyone may write (as /tmp), a link is followed only where the
// kernel's protected_symlinks would follow it: the user's own, or the folder owner's. Another
// user's link there, pointing into a folder only root can read, does not make root replace
// that file. Run as root, and as the user nobody in a child process.
TEST_F(FileReplacing, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root to make";
  constexpr uid_t SOMEONE = 4321, FOLDER_OWNER = 4322, NOBODY = 65534;
  const fs::path shared = root / "shared", privy = root / "private", open = root / "open";
  for (const fs::path& folder : {shared, privy, open}) fs::create_directory(folder);
  ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(privy.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
  put(privy / "secret.RXM", OLD);
  auto linkOf = [&](const std::string& name, const fs::path& to, uid_t owner) {
    fs::create_symlink(to, shared / name);
    EXPECT_EQ(::lchown((shared / name).c_str(), owner, owner), 0);
    return shared / name;
  };
  const fs::path theirs = linkOf("SONG.RXM", privy / "secret.RXM", SOMEONE);
  const Written refused = replaceFileContents(theirs, NEW);
  EXPECT_EQ(refused.reason, SaveRefusal::FOREIGN_LINK);
  EXPECT_EQ(contents(privy / "secret.RXM"), OLD);
  EXPECT_TRUE(fs::is_symlink(theirs));
  EXPECT_EQ(namesIn(privy), std::set<std::string>{"secret.RXM"});

  // Root's own link is followed, and so is the folder owner's.
  EXPECT_TRUE(replaceFileContents(linkOf("MINE.RXM", privy / "secret.RXM", 0), NEW));
  EXPECT_EQ(contents(privy / "secret.RXM"), NEW);
  ASSERT_EQ(::chown(shared.c_str(), FOLDER_OWNER, FOLDER_OWNER), 0);
  put(privy / "secret.RXM", OLD);
  EXPECT_TRUE(replaceFileContents(linkOf("OWNERS.RXM", privy / "secret.RXM", FOLDER_OWNER), NEW));
  EXPECT_EQ(contents(privy / "secret.RXM"), NEW);
  ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);

  // The user nobody: someone else's link is refused, nobody's own is followed.
  put(open / "open.RXM", OLD);
  ASSERT_EQ(::chmod((open / "open.RXM").c_str(), 0666), 0);
  const fs::path planted = linkOf("PLANTED.RXM", open / "open.RXM", SOMEONE);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0) ::_exit(10);
    if (replaceFileContents(planted, NEW).reason != SaveRefusal::FOREIGN_LINK) ::_exit(11);
    if (::symlink((open / "open.RXM").c_str(), (shared / "OWN.RXM").c_str()) != 0) ::_exit(12);
    ::_exit(replaceFileContents(shared / "OWN.RXM", NEW) ? 0 : 13);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(contents(open / "open.RXM"), NEW);
}

// A signal that ends the process in the middle of a save removes the temporary file, and the
// process still ends as the signal ends it (a real process: a child that the signal ends).
TEST_F(FileReplacing, ASignalDuringASaveLeavesNoTemporaryFile) {
  put(songs / "song.RXM", OLD);
  for (const int signal : {SIGTERM, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(signal);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      handleEndingSignals();
      ReplacingFile file(songs / "song.RXM");
      file.write(NEW);
      ::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(namesIn(songs), std::set<std::string>{"song.RXM"});
    EXPECT_EQ(contents(songs / "song.RXM"), OLD);
  }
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
