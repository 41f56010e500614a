// Random sets, gets, deletes, saves and reopens, checked against a plain map of what memory
// and the file should hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/preference_store.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

using Model = std::map<std::string, PreferenceValue>;
using Limits = std::numeric_limits<std::int32_t>;
using FloatLimits = std::numeric_limits<float>;

// NaN equals NaN and -0 differs from +0: the store keeps floats bit for bit.
bool Same(const PreferenceValue& a, const PreferenceValue& b) {
  // The types must agree first: an int 1 and a float 1.0 are different preferences, and the
  // std::get below would throw on another type.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    // The byte comparison tells the two zeros apart, which == would not. NaNs are handled before
    // it, since two of them may differ in their bits.
    return (std::isnan(*fa) && std::isnan(fb)) || std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

std::string Describe(const PreferenceValue& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
  const auto& s = std::get<std::string>(v);
  // Cut to 40 bytes, as the generator makes strings of up to 65536.
  return "string of " + std::to_string(s.size()) + " bytes: " + s.substr(0, 40);
}

// Walks both sides in step, so Entries must come in the map's own order, which compares keys byte
// by byte: "A" before "a".
void ExpectHolds(const PreferenceStore& store, const Model& model) {
  const auto entries = store.Entries();
  // Must stop here on a mismatch, or the iterator could run past the end of the model.
  ASSERT_EQ(entries.size(), model.size());
  auto it = model.begin();
  for (const auto& [key, value] : entries) {
    ASSERT_EQ(key, it->first);
    EXPECT_TRUE(Same(value, it->second))
        << key << ": " << Describe(value) << " vs " << Describe(it->second);
    ++it;
  }
}

// One seed gives one sequence of keys, values and choices with a given standard library, so a
// failing seed can be run again.
class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  // Gives 0 to n - 1, so n must be at least 1.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string Key() {
    // A small fixed set, so that sets, reads and deletes keep meeting on the same keys. Some are
    // near twins: "coins" and "Coins" would merge if letter case were ignored, "nul" and the key
    // with a zero inside if keys were cut at the zero.
    static const std::vector<std::string> keys = {
        "",
        "a",
        "A",
        "coins",
        "Coins",
        "it's",
        "\"quoted\"",
        "100%",
        "%s%n",
        "_",
        "\\",
        "semi;colon -- DROP TABLE prefs",
        "' OR 1=1 --",
        "ключ",
        "🎮 level 2",
        "tab\tkey",
        "new\nline",
        "key with spaces",
        std::string(1000, 'k'),
        "ŝtraße/ü/名前",
        std::string("nul\0inside", 10),  // C APIs would cut it at the zero
        std::string("nul"),
        "\xff\xfe not UTF-8",
    };
    return keys[Below(static_cast<int>(keys.size()))];
  }

  // Each type comes up one time in three, and within a type about half the values are picked from
  // a list of edge cases and half are random.
  PreferenceValue Value() {
    switch (Below(3)) {
      case 0: {
        static const std::int32_t ints[] = {
            0, 1, -1, Limits::min(), Limits::max(), Limits::min() + 1};
        if (Below(2)) return ints[Below(6)];
        return static_cast<std::int32_t>(rng_());
      }
      case 1: {
        // Values that a careless conversion would change: the sign of -0.0f, NaN, the infinities,
        // and a denormal that could be flushed to zero.
        static const float floats[] = {0.0f,
                                       -0.0f,
                                       FloatLimits::quiet_NaN(),
                                       FloatLimits::infinity(),
                                       -FloatLimits::infinity(),
                                       FloatLimits::min(),
                                       FloatLimits::max(),
                                       -FloatLimits::max(),
                                       FloatLimits::denorm_min(),
                                       1e-30f};
        if (Below(2)) return floats[Below(10)];
        return std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng_);
      }
      default: {
        // Strings such as "0" and "1.5" must come back as strings, not as numbers.
        static const std::vector<std::string> strings = {
            "",
            "x",
            "0",
            "1.5",
            "héllo wörld ✓",
            "🎮🎮🎮",
            "it's \"quoted\" 100%",
            "line\nbreak",
            std::string(65536, 'L'),
            std::string("zero\0byte", 10),
        };
        if (Below(2)) return strings[Below(static_cast<int>(strings.size()))];
        std::string s(Below(300), ' ');
        // The blank is 32 in ASCII, so adding 0 to 94 gives the printable characters 32 to 126.
        for (char& c : s) c = static_cast<char>(' ' + Below(95));
        return s;
      }
    }
  }

 private:
  std::mt19937 rng_;
};

void Set(PreferenceStore& store, const std::string& key, const PreferenceValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value))
    store.SetInt(key, *i);
  else if (const auto* f = std::get_if<float>(&value))
    store.SetFloat(key, *f);
  else
    store.SetString(key, std::get<std::string>(value));
}

// A typed read as game code does it: the stored value when the type matches, else the default.
void ExpectRead(const PreferenceStore& store, const Model& model, const std::string& key,
                Generator& gen) {
  const auto found = model.find(key);
  EXPECT_EQ(store.HasKey(key), found != model.end()) << key;
  // The fallback's type picks the getter below, so about two in three reads of a stored key ask
  // for the wrong type and must get the fallback back.
  const PreferenceValue fallback = gen.Value();
  const PreferenceValue* stored = found != model.end() ? &found->second : nullptr;
  // A missing key leaves stored null, so it is tested before its type is looked at.
  const PreferenceValue& expected =
      stored && stored->index() == fallback.index() ? *stored : fallback;
  PreferenceValue got;
  if (const auto* i = std::get_if<std::int32_t>(&fallback))
    got = store.GetInt(key, *i);
  else if (const auto* f = std::get_if<float>(&fallback))
    got = store.GetFloat(key, *f);
  else
    got = store.GetString(key, std::get<std::string>(fallback));
  EXPECT_TRUE(Same(got, expected))
      << key << ": read " << Describe(got) << ", wanted " << Describe(expected);
}

TEST(PreferenceStoreModelTest, RandomOperationsMatchAMapAcrossSavesAndReopens) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::TempDirectory dir;
    const std::filesystem::path file = dir / "prefs.db";
    Generator gen(seed);
    // The first is what the open store should show, the second what the file should hold. They
    // drift apart with sets and deletes and meet again at a save or a reopen.
    Model memory, saved;
    auto store = std::make_unique<PreferenceStore>(file);

    // A failed ASSERT in a helper returns only from that helper, so the loop itself has to look
    // for fatal failures.
    for (int step = 0; step < 600 && !::testing::Test::HasFatalFailure(); ++step) {
      const int roll = gen.Below(100);
      const std::string key = gen.Key();
      // Out of 100 rolls, 40 set, 25 read, 11 delete a key, 2 delete everything, 14 save and 8
      // reopen. Clearing is kept rare so that the store has time to fill up.
      if (roll < 40) {
        const PreferenceValue value = gen.Value();
        Set(*store, key, value);
        memory[key] = value;
      } else if (roll < 65) {
        ExpectRead(*store, memory, key, gen);
      } else if (roll < 76) {
        store->DeleteKey(key);
        memory.erase(key);
      } else if (roll < 78) {
        store->DeleteAll();
        memory.clear();
      } else if (roll < 92) {
        ASSERT_TRUE(store->Save());
        saved = memory;
      } else {
        // The new store is built before the assignment destroys the old one, so for a moment both
        // exist on the same file. Changes since the last save are meant to be lost, so memory goes
        // back to the saved state.
        store = std::make_unique<PreferenceStore>(file);
        memory = saved;
        ExpectHolds(*store, memory);
      }
    }
    // Writes out whatever the last steps left unsaved, so a second store on the same file must
    // show exactly what memory holds.
    ASSERT_TRUE(store->Save());
    ExpectHolds(PreferenceStore(file), memory);
  }
}

}  // namespace
}  // namespace rr
