#pragma once

// The program's side as the toolkit module's code sees it: what the program handed over when it
// opened the module (os/window/ToolkitModule.h). Valid from then on.

#include "os/window/ToolkitModule.h"

namespace zant {
namespace os {

const ToolkitHost& moduleHost();

} // namespace os
} // namespace zant
