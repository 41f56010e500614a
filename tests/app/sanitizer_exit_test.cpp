#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/run_options.h"

namespace rr {
namespace {

// A sanitizer fault ends the program with its own status, never with 1 (a failed expectation).
TEST(SanitizerExit, AFaultEndsWithTheSanitizersOwnStatus) {
#if !defined(RR_SANITIZED) || defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "a build without AddressSanitizer and UndefinedBehaviorSanitizer";
#else
  for (const char* fault : {"heap", "overflow"}) {
    SCOPED_TRACE(fault);
    const std::string command = std::string("env -u ASAN_OPTIONS -u UBSAN_OPTIONS ") + RR_SANITIZER_PROBE + " " +
                                fault + " >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << raw;
    EXPECT_EQ(WEXITSTATUS(raw), kExitSanitizer);
  }
#endif
}

}  // namespace
}  // namespace rr
