/*
 * Checks which settings blocks are accepted and what replaces a refused one. The tests start from
 * a valid block that differs from the shipped one, damage its bytes and pass them to
 * configFromBytes, or write them to a temporary file for loadConfig. Either way the result is a
 * block and a problem text: an empty text goes with the block that was read, or with the shipped
 * block when the file is absent, and any other text goes with the shipped block. Random blocks
 * then check that no out-of-range rate, device or folder length gets through.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "files/config_check.h"
#include "files/config_store.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

// A block that passes every check but is not the shipped one, so that a test can tell
// "used" from "refused".
ConfigBlock changedBlock() {
  // Each value must stay within the limits tested below, or the tests that expect this block to be
  // used would fail: both rates within 1001..49999, the device below 20 and the port among
  // 0210..0260.
  ConfigBlock b = ConfigBlock::shipped();
  b.setPHertz(22095);
  b.setIHertz(11025);
  b.setOutputDevice(12);
  b.setSbPort(0x240);
  b.setDirectory(DIR_MODULES, "C:\\MODS\\");
  return b;
}

std::vector<uint8_t> bytesOf(const ConfigBlock& b) { return {b.raw().begin(), b.raw().end()}; }

// Stores a word low byte first, as the block holds it: 1000 (0x03E8) at 8 puts 0xE8 in byte 8 and
// 0x03 in byte 9. Both bytes must already exist.
void setWord(std::vector<uint8_t>& bytes, std::size_t at, uint16_t value) {
  bytes[at] = uint8_t(value);
  bytes[at + 1] = uint8_t(value >> 8);
}

TEST(SettingsFile, EveryOtherLengthIsRefusedWithItsLength) {
  const std::vector<uint8_t> good = bytesOf(changedBlock());
  for (std::size_t length = 0; length <= 600; ++length) {
    std::vector<uint8_t> bytes(length);
    // Short inputs are a correct beginning and long ones a correct block that starts over, so the
    // length is the only thing wrong with them.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = good[i % CONFIG_BYTES];
    StoredConfig stored = configFromBytes(bytes);
    if (length == CONFIG_BYTES) {
      EXPECT_EQ(stored.block, changedBlock());
      EXPECT_EQ(stored.problem, "");
      continue;
    }
    EXPECT_EQ(stored.block, ConfigBlock::shipped()) << length;
    EXPECT_EQ(stored.problem, "it is " + std::to_string(length) + " bytes long, not 488");
  }
}

// Each damaged field and each ranged field at and one beyond its limits: the block is used
// when the field is in range, else the shipped block stands with the reason.
TEST(SettingsFile, DamagedFieldsAreRefusedAndLimitsKept) {
  using Damage = std::function<void(std::vector<uint8_t>&)>;
  // The helpers return the damage as a function to be run later, so offset and value are captured
  // by copy; references to the parameters would dangle by then.
  auto word = [](std::size_t at, uint16_t v) -> Damage { return [=](auto& b) { setWord(b, at, v); }; };
  auto byte = [](std::size_t at, uint8_t v) -> Damage { return [=](auto& b) { b[at] = v; }; };
  const std::string signature = "it does not start with RUX's signature";
  // Offsets follow the block's layout. Byte 0 is the signature's length and bytes 1 to 7 its
  // letters. Folder slots start at 17 and take 58 bytes each, with the extension's length 53 bytes
  // in, so folder 7 is at 17 + 6 * 58 = 365 and the colours follow at 423.
  struct Case {
    const char* what;
    Damage damage;
    std::string problem;  // empty: the block is used
  } cases[] = {
      {"signature length 6", byte(0, 6), signature},
      {"signature length 8", byte(0, 8), signature},
      {"signature letter", byte(1, 'C'), signature},
      {"signature last letter", byte(7, '<'), signature},
      {"end mark", byte(487, '>'), "its end mark is missing"},
      {"end mark zero", byte(487, 0), "its end mark is missing"},
      {"PHertz 0", word(8, 0), "PHertz 0 is out of range (1001..49999)"},
      {"PHertz 1000", word(8, 1000), "PHertz 1000 is out of range (1001..49999)"},
      {"PHertz 1001", word(8, 1001), ""},
      {"PHertz 49999", word(8, 49999), ""},
      {"PHertz 50000", word(8, 50000), "PHertz 50000 is out of range (1001..49999)"},
      {"IHertz 1000", word(10, 1000), "IHertz 1000 is out of range (1001..49999)"},
      {"IHertz 1001", word(10, 1001), ""},
      {"IHertz 49999", word(10, 49999), ""},
      {"IHertz 50000", word(10, 50000), "IHertz 50000 is out of range (1001..49999)"},
      {"IHertz 65535", word(10, 65535), "IHertz 65535 is out of range (1001..49999)"},
      {"output device 0", byte(14, 0), ""},
      {"output device 19", byte(14, 19), ""},
      {"output device 20", byte(14, 20), "output device 20 is out of range (0..19)"},
      {"output device 255", byte(14, 255), "output device 255 is out of range (0..19)"},
      {"SB port 0200", word(15, 0x200), "SB IO-address 0200 is not one of 0210..0260"},
      {"SB port 0210", word(15, 0x210), ""},
      {"SB port 0215", word(15, 0x215), "SB IO-address 0215 is not one of 0210..0260"},
      {"SB port 0260", word(15, 0x260), ""},
      {"SB port 0270", word(15, 0x270), "SB IO-address 0270 is not one of 0210..0260"},
      {"modules folder 52", byte(17, 52), ""},
      {"modules folder 53", byte(17, 53), "folder 1 length 53 is out of range (0..52)"},
      {"MTM folder 53", byte(365, 53), "folder 7 length 53 is out of range (0..52)"},
      {"MTM folder 255", byte(365, 255), "folder 7 length 255 is out of range (0..52)"},
      {"RXM extension 4", byte(17 + 53, 4), ""},
      {"RXM extension 5", byte(17 + 53, 5), "extension 1 length 5 is out of range (0..4)"},
      {"MTM extension 5", byte(365 + 53, 5), "extension 7 length 5 is out of range (0..4)"},
      {"screen segment", word(12, 0), ""},
      {"colours", byte(423, 0xFF), ""},
      {"last colour", byte(446, 0), ""},
      {"reserved bytes", byte(447, 0xFF), ""},
      {"last reserved byte", byte(486, 0xFF), ""},
  };
  for (const Case& c : cases) {
    // Each case damages a new copy, so a failure comes from that one change.
    std::vector<uint8_t> bytes = bytesOf(changedBlock());
    c.damage(bytes);
    StoredConfig stored = configFromBytes(bytes);
    EXPECT_EQ(stored.problem, c.problem) << c.what;
    // The expected block is made from the damaged bytes, so fields without a limit, such as
    // colours and reserved bytes, must come through unaltered too.
    EXPECT_EQ(stored.block, c.problem.empty() ? ConfigBlock(bytes) : ConfigBlock::shipped()) << c.what;
  }
}

TEST(SettingsFile, ShippedBlockPassesAndRandomBlocksAreUsedOnlyWhenSound) {
  EXPECT_EQ(configProblem(ConfigBlock::shipped()), std::nullopt);
  // The fixed seed gives the same blocks on each run, so a failure can be repeated.
  std::mt19937 random(488);
  for (int n = 0; n < 2000; ++n) {
    std::vector<uint8_t> bytes(CONFIG_BYTES);
    for (uint8_t& b : bytes) b = uint8_t(random());
    // Half of them carry the signature and end mark, so the field checks are reached.
    if (n % 2) {
      std::vector<uint8_t> marks = bytesOf(ConfigBlock::shipped());
      std::copy_n(marks.begin(), 8, bytes.begin());
      bytes.back() = marks.back();
    }
    StoredConfig stored = configFromBytes(bytes);
    const ConfigBlock& b = stored.block;
    // No problem must mean that the very bytes given are in use. After a refusal the block is the
    // shipped one, which random bytes don't match.
    EXPECT_EQ(stored.problem.empty(), stored.block == ConfigBlock(bytes));
    // These limits hold whether the block was used or refused, since the shipped block passes the
    // same checks.
    EXPECT_TRUE(b.pHertz() >= 1001 && b.pHertz() <= 49999 && b.iHertz() >= 1001 && b.iHertz() <= 49999);
    EXPECT_LT(b.outputDevice(), 20);
    for (int slot = 0; slot < DIR_SLOTS; ++slot) EXPECT_LE(b.directoryLength(slot), 52);
  }
}

class SettingsFileOnDisk : public ::testing::Test {
 protected:
  // file is built from dir, so dir must stay declared first.
  fs::path dir = uniqueTempFolder("rux_settings");
  fs::path file = dir / "rux.cfg";
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  void write(const std::vector<uint8_t>& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // a test loads them. Opening it also empties the file, which lets a shorter block replace a
    // longer one.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
};

TEST_F(SettingsFileOnDisk, AbsentIsShippedSilentlyAndBadIsNamedWithItsPath) {
  // SetUp makes the folder but no file, so this first load finds nothing.
  StoredConfig absent = loadConfig(file);
  EXPECT_EQ(absent.block, ConfigBlock::shipped());
  EXPECT_EQ(absent.problem, "");

  std::vector<uint8_t> bytes = bytesOf(changedBlock());
  write(bytes);
  EXPECT_EQ(loadConfig(file).block, changedBlock());

  setWord(bytes, 8, 0);
  write(bytes);
  StoredConfig refused = loadConfig(file);
  EXPECT_EQ(refused.block, ConfigBlock::shipped());
  EXPECT_EQ(configRefusalText(refused.problem, file),
            "Settings file \"" + file.string() + "\" not used: PHertz 0 is out of range (1001..49999).");
  EXPECT_EQ(configRefusalText(refused.problem), "Settings file not used: PHertz 0 is out of range (1001..49999).");

  write(std::vector<uint8_t>(100000, '<'));
  EXPECT_EQ(loadConfig(file).problem, "it is 100000 bytes long, not 488");
  // A folder in the file's place exists but can't be read as a file, which must be reported,
  // unlike an absent file.
  fs::remove(file);
  fs::create_directories(file);
  EXPECT_EQ(loadConfig(file).problem, "it can't be read");
}

}  // namespace
}  // namespace rux
