// The preference store opened from a file of any bytes: a damaged file is set aside and play
// goes on; whatever the store then reads, every value reads back as what it is, a change saves,
// and opening the file again gives exactly what was saved.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "engine/core/debug.h"
#include "engine/platform/preference_store.h"
#include "fuzz/fuzz_support.h"

namespace rr {
namespace {

void RemoveDirectory();

// A fresh temporary directory for the fuzzer's run, removed when it ends.
const std::filesystem::path& Directory() {
  // The initialiser runs once, on the first call, so all inputs of a process share this directory
  // and the target has to empty it between them.
  static const std::filesystem::path dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/rr-fuzz-prefs-XXXXXX";
    // mkdtemp writes the chosen name over the X's, which is why pattern is a modifiable string and
    // is what gets returned.
    if (!mkdtemp(pattern.data())) fuzz::Fail("cannot make a temporary directory");
    std::atexit(RemoveDirectory);
    return std::filesystem::path(pattern);
  }();
  return dir;
}

void RemoveDirectory() {
  std::error_code ec;
  std::filesystem::remove_all(Directory(), ec);
}

// Two values are the same when both type and content agree, so the int 1 and the float 1.0 differ.
// NaN equals nothing, itself included, so a pair of NaNs is matched by hand; otherwise a file
// holding one would be reported as changed.
bool Same(const PreferenceValue& a, const PreferenceValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    return std::isnan(*f) ? std::isnan(g) : *f == g;
  }
  return a == b;
}

// Reads each entry through the getter for its type, passing a default meant to differ from the
// stored value so that a getter falling back to it is noticed. For ints the complement always
// differs: a stored 5 is read with -6 as the default.
void ReadsBackAsItIs(const PreferenceStore& store) {
  for (const auto& [key, value] : store.Entries()) {
    if (!store.HasKey(key)) fuzz::Fail("an entry whose key the store does not have");
    PreferenceValue read;
    if (std::holds_alternative<std::int32_t>(value))
      read = store.GetInt(key, ~std::get<std::int32_t>(value));
    else if (std::holds_alternative<float>(value))
      read = store.GetFloat(key, -1.5f);
    else
      read = store.GetString(key, "\x01not this");
    if (!Same(read, value)) fuzz::Fail("an entry that reads back as something else: " + key);
  }
}

}  // namespace
}  // namespace rr

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rr;
  const std::filesystem::path& dir = Directory();
  // Each input must start from its own file alone, without anything an earlier one left behind.
  for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
  const std::filesystem::path file = dir / "prefs.db";
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the store opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  LogCapture quiet;
  std::vector<std::pair<std::string, PreferenceValue>> saved;
  {
    // This store lives only inside the block, so it is gone before the same file is opened again;
    // saved is declared outside to outlast it.
    PreferenceStore store(file);
    if (store.IsUnread()) fuzz::Fail("a file nobody holds could not be read");
    ReadsBackAsItIs(store);
    // The input may already hold Coins, so the later read is compared with the returned sum and
    // not with 1000.
    const std::int32_t coins = store.AddInt("Coins", 1000);
    store.SetString("Name", "Rot Raider");
    store.SetFloat("Volume", 0.25f);
    if (store.GetInt("Coins") != coins) fuzz::Fail("an added int does not read back");
    if (!store.Save()) fuzz::Fail("a store in a writable directory could not save");
    saved = store.Entries();
  }
  PreferenceStore again(file);
  ReadsBackAsItIs(again);
  const auto reread = again.Entries();
  if (reread.size() != saved.size()) fuzz::Fail("opening the saved store again lost or gained entries");
  // Entries are compared by position, so their order has to survive the reopening too. The size
  // check above aborts on a mismatch, which keeps reread[i] in range.
  for (std::size_t i = 0; i < saved.size(); ++i)
    if (reread[i].first != saved[i].first || !Same(reread[i].second, saved[i].second))
      fuzz::Fail("opening the saved store again reads another value for " + saved[i].first);
  return 0;
}
