// Cost of one Save of 100 changed keys (ints, floats, strings) to a real file: the transaction,
// the WAL append and its fsync.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/preference_store.h"

namespace {

// Owns a fresh directory and removes it with its contents at the end. An empty path means it could
// not be made.
class BenchDirectory {
 public:
  BenchDirectory() {
    // mkdtemp overwrites the six X in place, so the pattern must be a writable string.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rr-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDirectory() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void ChangeKeys(rr::PreferenceStore& store, const std::vector<std::string>& keys, int round) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // With fewer than 1000 keys no value comes back in a later round: key 5 gets 5, then 1005,
    // then 2005. Its type depends on the index alone and stays the same.
    const int value = round * 1000 + static_cast<int>(i);
    switch (i % 3) {
      case 0: store.SetInt(keys[i], value); break;
      case 1: store.SetFloat(keys[i], static_cast<float>(value) * 0.25f); break;
      default: store.SetString(keys[i], "unlocked item " + std::to_string(value)); break;
    }
  }
}

void BM_PrefsSave100(benchmark::State& state) {
  BenchDirectory dir;
  if (dir.Path().empty()) {
    state.SkipWithError("cannot make a temp directory");
    return;
  }
  // Declared after dir and so destroyed before it: the store is gone when its directory is
  // removed.
  rr::PreferenceStore store(dir.Path() / "prefs.db");
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("progress/item_" + std::to_string(i));
  ChangeKeys(store, keys, 0);
  // Writes the keys once untimed, so the timed saves change existing keys.
  if (!store.Save()) {
    state.SkipWithError("first save failed");
    return;
  }
  int round = 1;
  for (auto _ : state) {
    state.PauseTiming();
    ChangeKeys(store, keys, round++);
    state.ResumeTiming();
    if (!store.Save()) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_PrefsSave100)->Unit(benchmark::kMicrosecond);

}  // namespace
