/*
 * Checks where the data directory resolves to, by steering two environment variables, setting an
 * override and creating real directories below a temporary one. The environment and the override
 * belong to the whole process, so each test that changes one puts it back.
 */
#include "engine/platform/data_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "tests/support/temp_directory.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : name_(name) {
    // Copied at once, since a later setenv may invalidate the pointer from getenv. An unset
    // variable leaves old_ empty, so it is unset again at the end rather than set to an empty
    // string.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
  void Set(const char* value) {
    if (value)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirectoryTest, DefaultFollowsTheXdgRules) {
  struct Row {
    const char* xdg;  // nullptr: unset
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME counts: unset, empty and relative values all fall back to the
  // path under HOME.
  const Row rows[] = {
      {"/srv/xdg", "/srv/xdg/rotraid"},
      {nullptr, "/home/player/.local/share/rotraid"},
      {"", "/home/player/.local/share/rotraid"},
      {"relative/data", "/home/player/.local/share/rotraid"},
  };
  ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
  home.Set("/home/player");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.xdg ? row.xdg : "unset");
    xdg.Set(row.xdg);
    EXPECT_EQ(DataDirectory::Default(), fs::path(row.expected));
    EXPECT_EQ(DataDirectory::Get(), fs::path(row.expected));
  }
}

TEST(DataDirectoryTest, OverrideWinsUntilCleared) {
  DataDirectory::Set("/tmp/chosen-by-runtime");
  EXPECT_EQ(DataDirectory::Get(), fs::path("/tmp/chosen-by-runtime"));
  // An empty path clears the override.
  DataDirectory::Set({});
  EXPECT_EQ(DataDirectory::Get(), DataDirectory::Default());
}

TEST(DataDirectoryTest, CreateMakesParentsAndReportsWhatIsInTheWay) {
  test::TempDirectory temp;
  std::string error;
  EXPECT_TRUE(DataDirectory::Create(temp / "a" / "b" / "rotraid", &error)) << error;
  EXPECT_TRUE(fs::is_directory(temp / "a" / "b" / "rotraid"));
  EXPECT_TRUE(DataDirectory::Create(temp / "a" / "b" / "rotraid", &error));  // already there

  std::ofstream(temp / "file") << "x";
  // A plain file blocks creation both as the target and, further down, as a parent.
  EXPECT_FALSE(DataDirectory::Create(temp / "file", &error));
  EXPECT_NE(error.find("file"), std::string::npos) << error;
  EXPECT_FALSE(DataDirectory::Create(temp / "file" / "rotraid", &error));
}

}  // namespace
}  // namespace rr
