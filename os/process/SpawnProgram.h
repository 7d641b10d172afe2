#pragma once

// Starting another program (CreateProcessW on Windows): from an argument vector, never through
// a shell, so no word needs quoting and none is cut.

#include <string>
#include <vector>

namespace zant {
namespace os {

// Starts the program at path (not looked up in PATH) with these words as its arguments
// (argv[0] included) and the caller's environment and current folder, without waiting for it.
// The child is reaped when it ends, so it leaves no zombie behind. False when it cannot start.
bool spawnDetached(const std::string& path, const std::vector<std::string>& argv);
// The same with argv[0] as the program, looked up in PATH when it holds no '/'.
bool spawnDetachedFromPath(const std::vector<std::string>& argv);

} // namespace os
} // namespace zant
