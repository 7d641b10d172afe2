/*
 * Shows a modal message box on the player's window through the dialog backend, translating between
 * the protocol's integer codes and the backend's enums in both directions. The requested button
 * set picks both the buttons and the icon. The backend's answer is mapped back to a BUTTON_
 * constant, and both the request and the result are logged.
 */
#include "player/services/PlayerMessageBoxServiceWin.h"

#include "engine/base/Log.h"
#include "os/window/DialogBackend.h"

using zant::os::MessageBoxAnswer;
using zant::os::MessageBoxButtons;
using zant::os::MessageBoxIcon;

namespace player {

namespace {

// Unknown codes fall to Ok: a request of 7 shows a single OK button.
MessageBoxButtons buttonsOf(int buttons) {
    switch (buttons) {
    case PlayerMessageBoxServiceProtocol::BUTTONS_OK_CANCEL:
        return MessageBoxButtons::OkCancel;
    case PlayerMessageBoxServiceProtocol::BUTTONS_YES_NO:
        return MessageBoxButtons::YesNo;
    case PlayerMessageBoxServiceProtocol::BUTTONS_YES_NO_CANCEL:
        return MessageBoxButtons::YesNoCancel;
    default:
        return MessageBoxButtons::Ok;
    }
}

// Every answer other than Cancel, Yes and No, Ok included, reports BUTTON_OK.
int buttonOf(MessageBoxAnswer answer) {
    switch (answer) {
    case MessageBoxAnswer::Cancel:
        return PlayerMessageBoxServiceProtocol::BUTTON_CANCEL;
    case MessageBoxAnswer::Yes:
        return PlayerMessageBoxServiceProtocol::BUTTON_YES;
    case MessageBoxAnswer::No:
        return PlayerMessageBoxServiceProtocol::BUTTON_NO;
    default:
        return PlayerMessageBoxServiceProtocol::BUTTON_OK;
    }
}

} // namespace

int PlayerMessageBoxServiceWin::showMessageBox(const std::string& title, const std::string& message, int buttons) {
    cocos2d::log("PlayerMessageBoxServiceWin::showMessageBox() - title = %s, message = %s", title.c_str(),
                 message.c_str());
    const MessageBoxButtons shown = buttonsOf(buttons);
    // A lone OK gets the information icon and any choice gets the question icon. For example,
    // BUTTONS_YES_NO (2) shows YesNo with Question, and a No answer returns BUTTON_NO (3).
    const MessageBoxIcon icon = shown == MessageBoxButtons::Ok ? MessageBoxIcon::Information : MessageBoxIcon::Question;
    const int result = buttonOf(zant::os::dialogBackend()->showMessageBox(_window, title, message, shown, icon));
    cocos2d::log("PlayerMessageBoxServiceWin::showMessageBox() - result = %d", result);
    return result;
}

} // namespace player
