#pragma once

// Messages to the game window and the window's procedure chain (window procedures and their
// subclassing on Windows). What the window system delivers (dropped files, a window being
// destroyed) and what other parts send (menu commands, log lines) arrive as one message type,
// handed to the current procedure, which passes it on to the one it replaced. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zant {
namespace os {

struct WindowMessage {
    enum class Kind {
        CopyData,   // data sent by another part: copyKind and copyData
        Command,    // a menu or accelerator command: wParam
        SysCommand, // a command of the window's system menu: wParam
        DropFiles,  // files dropped on the window: files
        Destroy,    // the window is going away
    };

    Kind kind = Kind::Command;
    // Command and SysCommand: notification code in the high 16 bits, command id in the low 16.
    uint32_t wParam = 0;
    uintptr_t copyKind = 0;
    // The sender's bytes as sent; they may hold zero bytes.
    std::string copyData;
    // UTF-8 paths, in the order the window system gave them.
    std::vector<std::string> files;

    static WindowMessage command(uint32_t wParam);
    static WindowMessage copyDataMessage(uintptr_t kind, const std::string& bytes);
    static WindowMessage dropFiles(const std::vector<std::string>& paths);
    static WindowMessage destroy();
};

using WindowProc = std::function<intptr_t(const WindowMessage& message)>;

// Makes proc the window's procedure and returns the one it replaces (empty at first); a
// subclassing procedure keeps that one and calls it for the messages it passes on.
WindowProc setWindowProc(WindowProc proc);

// Hands the message to the current procedure and returns its result; 0 when there is none.
intptr_t sendWindowMessage(const WindowMessage& message);

} // namespace os
} // namespace zant
