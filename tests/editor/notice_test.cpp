#include <gtest/gtest.h>

#include <fstream>

#include "file_session.h"

namespace rux {
namespace {

constexpr int IMPORT_STM_ITEM = 4;

// "Not a STM-file! Can't load." comes while "Loading file ..." is up: the message takes the
// notice's place instead of being drawn over it.
TEST(Notice, AMessageReplacesTheLoadingNotice) {
  FileSession s(testName());
  std::ofstream(s.folder / "BAD.STM") << std::string(2000, 'x');
  std::vector<std::string> rows;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, IMPORT_STM_ITEM);
    f.keys("BAD");
    f.enter();
  });
  s.then([&](FileSession& f) {
    for (int r = 22; r <= 28; ++r) rows.push_back(f.screen.rowText(r));
    f.enter();
  });
  std::vector<std::string> after;
  s.then([&](FileSession& f) {
    for (int r = 22; r <= 28; ++r) after.push_back(f.screen.rowText(r));
  });
  s.run();
  ASSERT_EQ(rows.size(), 7u);
  for (const std::string& row : rows) EXPECT_EQ(row.find("Loading"), std::string::npos) << row;
  // 27 characters: a = 26, the window from column 23 to 55.
  EXPECT_EQ(rows[3].substr(23, 33), "\xBA  Not a STM-file! Can't load.  \xBA");
  EXPECT_EQ(rows[1].substr(0, 23), after[1].substr(0, 23)) << "left of the message: the editor screen";
  for (const std::string& row : after) EXPECT_EQ(row.find('\xBA', 60), std::string::npos) << row;
}

}  // namespace
}  // namespace rux
