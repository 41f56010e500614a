// In a sanitised build a fault the sanitizers find stops the program with a status of its
// own, so a tool can tell a crash from a failed expectation (1). The sanitizers read these
// defaults before main; ASAN_OPTIONS and UBSAN_OPTIONS still override them.
#include "runtime/run_options.h"

static_assert(rr::kExitSanitizer == 70, "keep the exit codes below in step");

extern "C" {
__attribute__((used)) const char* __asan_default_options() { return "halt_on_error=1:exitcode=70"; }
__attribute__((used)) const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1:exitcode=70"; }
}
