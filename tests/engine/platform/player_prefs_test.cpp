/*
 * Follows the process-wide preferences from memory to a file and back, and checks which side wins
 * when the two meet. Changes made before a file is open are laid over its contents by Open, or by
 * the first Save that has something to write; Close saves and then empties the memory. The fixture
 * points the default data directory into a temporary one to keep the tests away from real
 * preferences.
 */
#include "engine/platform/player_prefs.h"

#include <gtest/gtest.h>

#include "engine/platform/data_directory.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

// Uses a store of its own that is gone on return, so PlayerPrefs later meets a file it did not
// write. A failed ASSERT here leaves only this helper, not the calling test.
void Seed(const fs::path& directory, std::initializer_list<std::pair<const char*, int>> ints) {
  fs::create_directories(directory);
  PreferenceStore store(directory / PlayerPrefs::FileName);
  for (const auto& [key, value] : ints) store.SetInt(key, value);
  ASSERT_TRUE(store.Save());
}

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { DataDirectory::Set(defaultDir_); }
  void TearDown() override {
    // Closed while the override still stands, before the real default directory applies again.
    PlayerPrefs::Close();
    DataDirectory::Set({});
  }

  test::TempDirectory temp_;
  // Built from temp_, so it must be declared after it.
  const fs::path defaultDir_ = temp_ / "data";
};

TEST_F(PlayerPrefsTest, LivesInMemoryUntilTheFirstSaveOpensTheDataDirectory) {
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "");
  EXPECT_TRUE(PlayerPrefs::Save());  // nothing to write, nothing created
  EXPECT_FALSE(fs::exists(defaultDir_));

  Seed(defaultDir_, {{"coins", 1}, {"level", 9}});
  PlayerPrefs::SetInt("coins", 5);
  PlayerPrefs::SetString("name", "rot");
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  // The seeded file already holds this key, but nothing has read the file yet.
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));

  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);  // changed in memory: wins over the file
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 9);
  EXPECT_EQ(PlayerPrefs::Store().File(), defaultDir_ / "prefs.db");

  PreferenceStore file(defaultDir_ / "prefs.db");
  EXPECT_EQ(file.GetInt("coins"), 5);
  EXPECT_EQ(file.GetInt("level"), 9);
  EXPECT_EQ(file.GetString("name"), "rot");
}

TEST_F(PlayerPrefsTest, OpenKeepsEarlierChangesAndCloseSavesThem) {
  const fs::path chosen = temp_ / "chosen";
  Seed(chosen, {{"a", 1}, {"b", 2}});
  PlayerPrefs::SetInt("a", 10);
  // Memory never held this key, yet the deletion must be remembered, or Open would bring back the
  // 2 from the file.
  PlayerPrefs::DeleteKey("b");
  PlayerPrefs::SetFloat("c", 0.25f);

  PlayerPrefs::Open(chosen);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 10);
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_EQ(PlayerPrefs::GetFloat("c"), 0.25f);

  EXPECT_TRUE(PlayerPrefs::Close());
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(fs::exists(defaultDir_));

  PlayerPrefs::Open(chosen);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 10);
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_EQ(PlayerPrefs::GetFloat("c"), 0.25f);
}

TEST_F(PlayerPrefsTest, OpeningAnotherDirectorySavesTheFirst) {
  PlayerPrefs::Open(temp_ / "first");
  PlayerPrefs::SetInt("x", 1);
  PlayerPrefs::Open(temp_ / "second");
  // The value belongs to the first directory and must not leak into the second.
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  EXPECT_EQ(PreferenceStore(temp_ / "first" / "prefs.db").GetInt("x"), 1);
}

}  // namespace
}  // namespace rr
