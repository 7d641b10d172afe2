#pragma once

// The shell's procedure in front of the game window's own: log lines from other parts go to
// the debug log, menu commands and dropped files become AppEvents for the game, the About
// command shows the About box. Every message then goes on to the procedure it replaced.

#include "os/window/WindowMessage.h"

#include <cstdint>

// The command id of the About entry.
constexpr uint32_t kAboutCommandId = 32778;

intptr_t shellWindowProc(const zant::os::WindowMessage& message);

// The procedure shellWindowProc passes every message on to (set when the shell takes the
// window over).
void setPreviousWindowProc(zant::os::WindowProc proc);

// The About box; without a dialog toolkit it is written to the engine log, in the box's words.
void showAboutDialog();
