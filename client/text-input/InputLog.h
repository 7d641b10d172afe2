#pragma once

// The editing keys' trace lines, sent to the debugger output. A line is formatted into 256
// bytes (255 characters and the terminating zero); a longer one is cut.

namespace zant {

void inputLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace zant
