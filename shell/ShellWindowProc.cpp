/*
 * Handles window messages for the shell instance of the moment: copied data of kind 1 is logged up
 * to its first zero byte, command ids are looked up as menu items and sent as clicks, a drop sends
 * its first path, and destruction removes the drop handler. The replaced procedure, held in a
 * function-local static, then gets the message and its result is returned; with no shell instance,
 * nothing is handled or passed on and 0 is returned.
 */
#include "shell/ShellWindowProc.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "os/window/DialogBackend.h"
#include "player/services/AppEvent.h"
#include "player/services/PlayerMenuServiceWin.h"
#include "player/services/PlayerProtocol.h"
#include "shell/SimulatorWin.h"

#include <cstring>
#include <utility>

using zant::os::WindowMessage;

namespace {

// The sender's kind for a text line meant for the debug log.
const uintptr_t kLogLineKind = 1;

zant::os::WindowProc& previousProc() {
    static zant::os::WindowProc proc;
    return proc;
}

// The bytes up to the first zero byte.
std::string textLine(const std::string& bytes) {
    // strnlen bounds the scan by the size, so data with no zero byte is kept whole.
    return std::string(bytes.c_str(), strnlen(bytes.c_str(), bytes.size()));
}

void onMenuCommand(uint32_t wParam) {
    // Only commands whose upper 16 bits are zero are read; the lower 16 bits are the command id.
    if ((wParam >> 16) != 0)
        return;
    player::PlayerProtocol* player = player::PlayerProtocol::getInstance();
    auto* menus = player ? dynamic_cast<player::PlayerMenuServiceWin*>(player->getMenuService()) : nullptr;
    player::PlayerMenuItem* item = menus ? menus->findItemByCommandId(uint16_t(wParam)) : nullptr;
    if (item)
        AppEvent::dispatchMenuClicked(item->getMenuId(), item);
    // The About id is checked apart from the item lookup, so the box shows even when no item has
    // that id; a matching item still gets its click event first.
    if ((wParam & 0xFFFF) == kAboutCommandId)
        showAboutDialog();
}

// The window no longer takes dropped files once it is going away.
void stopAcceptingFiles() {
    if (cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView())
        view->setDropFilesHandler(nullptr);
}

void handle(SimulatorWin* shell, const WindowMessage& message) {
    switch (message.kind) {
    case WindowMessage::Kind::CopyData:
        if (message.copyKind == kLogLineKind)
            shell->writeDebugLog(textLine(message.copyData).c_str());
        break;
    case WindowMessage::Kind::Destroy:
        stopAcceptingFiles();
        break;
    case WindowMessage::Kind::Command:
    case WindowMessage::Kind::SysCommand:
        onMenuCommand(message.wParam);
        break;
    case WindowMessage::Kind::DropFiles:
        // Only the first file of a drop counts.
        if (!message.files.empty())
            AppEvent::dispatchFileDropped(message.files.front());
        break;
    }
}

} // namespace

intptr_t shellWindowProc(const WindowMessage& message) {
    SimulatorWin* shell = SimulatorWin::peekInstance();
    if (!shell)
        return 0;
    handle(shell, message);
    // A copy is called, so setting a new previous procedure during the call leaves the running one
    // intact.
    const zant::os::WindowProc previous = previousProc();
    return previous ? previous(message) : 0;
}

void setPreviousWindowProc(zant::os::WindowProc proc) {
    previousProc() = std::move(proc);
}

// The box belongs to the game window; without one (headless) nobody could answer it.
void showAboutDialog() {
    const cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    GLFWwindow* owner = view ? view->getWindow() : nullptr;
    if (owner && zant::os::dialogBackend()->showMessageBox(
                     owner, kAboutCaption, kAboutText, zant::os::MessageBoxButtons::Ok,
                     zant::os::MessageBoxIcon::Information) != zant::os::MessageBoxAnswer::Failed)
        return;
    cocos2d::log("%s: %s", kAboutCaption, kAboutText);
}
