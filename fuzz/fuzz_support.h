#pragma once
// What the fuzzers share: a quiet process set up as rotraid's main() sets it up (this library's
// LLVMFuzzerInitialize: the game's log and the runner's summary lines go nowhere, the fuzzer's
// own report stays on stderr), a finding that is no sanitizer fault, and headless play of a
// scene by the soak bot, as `rotraid --headless --bot SEED` runs it.
#include <cstdint>
#include <string>
#include <string_view>

namespace rr::fuzz {

// A broken property: says which on stderr and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(std::string_view what);

struct Play {
  std::string scene;
  std::uint32_t seed = 1;
  double seconds = 2;
  float dt = 1.0f / 30.0f;
  std::string ads;  // --ads
};
// The run's exit status (kExitOk when the bot played to the end with every invariant kept).
int PlayWithBot(const Play& play);

// A seed for the bot or the game from the input's bytes, so an input always replays alike.
std::uint32_t SeedOf(const std::uint8_t* data, std::size_t size);

}  // namespace rr::fuzz
