/*
 * Formats a printf-style trace line into a 256-byte stack buffer and passes it to the debugger
 * output, skipping the line only when formatting reports an error.
 */
#include "client/text-input/InputLog.h"

#include "os/DebugOutput.h"

#include <cstdarg>
#include <cstdio>

namespace zant {

void inputLog(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (written >= 0)
        os::debugOutput(line);
}

} // namespace zant
