/*
 * Keeps the one current window procedure in a function-local static and builds messages with only
 * the fields of their kind set. setWindowProc swaps the stored procedure and returns the old one,
 * so a subclassing procedure can keep it and chain to it. sendWindowMessage calls a copy of the
 * stored procedure.
 */
#include "os/window/WindowMessage.h"

#include <utility>

namespace zant {
namespace os {

namespace {

WindowProc& currentProc() {
    static WindowProc proc;
    return proc;
}

} // namespace

WindowMessage WindowMessage::command(uint32_t wParam) {
    WindowMessage message;
    message.kind = Kind::Command;
    message.wParam = wParam;
    return message;
}

WindowMessage WindowMessage::copyDataMessage(uintptr_t kind, const std::string& bytes) {
    WindowMessage message;
    message.kind = Kind::CopyData;
    message.copyKind = kind;
    message.copyData = bytes;
    return message;
}

WindowMessage WindowMessage::dropFiles(const std::vector<std::string>& paths) {
    WindowMessage message;
    message.kind = Kind::DropFiles;
    message.files = paths;
    return message;
}

WindowMessage WindowMessage::destroy() {
    WindowMessage message;
    message.kind = Kind::Destroy;
    return message;
}

WindowProc setWindowProc(WindowProc proc) {
    // Moving out and then assigning means the caller holds the old procedure and the slot holds
    // only the new one.
    WindowProc previous = std::move(currentProc());
    currentProc() = std::move(proc);
    return previous;
}

intptr_t sendWindowMessage(const WindowMessage& message) {
    // A copy: the procedure may replace itself while it runs.
    const WindowProc proc = currentProc();
    return proc ? proc(message) : 0;
}

} // namespace os
} // namespace zant
