// A data/*.json file (RR_FUZZ_FILE) as any text: content the game refuses stops it before the
// first frame (as main() does, exit 2), and every scene the file feeds (RR_FUZZ_SCENES) is
// built from content it takes and played by the soak bot, keeping every invariant.
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/json_mutator.h"
#include "runtime/run_options.h"
#include "scenes/common/content_check.h"
#include "scenes/common/layout_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rr::layout::SetFileText(RR_FUZZ_FILE, std::string(reinterpret_cast<const char*>(data), size));
  if (!rr::ContentProblem().empty()) return 0;
  std::stringstream scenes(RR_FUZZ_SCENES);
  for (std::string scene; std::getline(scenes, scene, ',');) {
    rr::fuzz::Play play;
    play.scene = scene;
    play.seed = rr::fuzz::SeedOf(data, size);
    const int status = rr::fuzz::PlayWithBot(play);
    if (status != rr::kExitOk)
      rr::fuzz::Fail(scene + " from this " RR_FUZZ_FILE " ended with exit " + std::to_string(status) +
                     " (rotraid --content DIR --bot " + std::to_string(play.seed) + " --scene " + scene + " --seconds " +
                     std::to_string(play.seconds) + " --dt 0.0333333 --now 2027-01-01)");
  }
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  return rr::fuzz::MutateJson(data, size, maxSize, seed);
}
