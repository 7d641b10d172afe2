#pragma once

namespace testkit {

// How many times slower the sanitizer builds run: tests bound by wall-clock time or frame counts
// scale their budgets by it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSanitizerSlowdown = 5;
#else
constexpr int kSanitizerSlowdown = 1;
#endif

} // namespace testkit
