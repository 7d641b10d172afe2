#pragma once

// Opens an address with the desktop's preferred application (ShellExecuteW "open" on Windows):
// `xdg-open` found on PATH, started with an argument vector (never a shell), so the address is
// one argument whatever it holds. The caller decides which addresses may be opened.

#include <string>

namespace zant {
namespace os {

// True when the opener was started; its exit is collected in the background.
bool openWithDesktop(const std::string& address);

} // namespace os
} // namespace zant
