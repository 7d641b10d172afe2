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

// The About box's words.
constexpr const char* kAboutCaption = "About Simulator";
constexpr const char* kAboutText = "Cocos Simulator";

// The About box, modal over the game window: the game's loop waits until it is closed with its
// OK button (or Escape). Without a game window or a toolkit to show it, its words go to the
// engine log instead.
void showAboutDialog();
