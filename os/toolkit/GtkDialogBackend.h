#pragma once

// The player's dialogs and edit windows on GTK 3, inside the toolkit module.

#include "os/window/DialogBackend.h"

namespace zant {
namespace os {

std::unique_ptr<DialogBackend> makeGtkDialogBackend();

} // namespace os
} // namespace zant
