#pragma once

// The dialog backend where no toolkit can be had (the toolkit module did not open): it never
// loads, and every dialog fails the way one does without a display.

#include <memory>

#include "os/window/DialogBackend.h"

namespace zant {
namespace os {

std::unique_ptr<DialogBackend> makeUnavailableDialogBackend();

} // namespace os
} // namespace zant
