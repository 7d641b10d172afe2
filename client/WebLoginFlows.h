#pragma once

// The login flows that run in the web view window. Each takes the script's callback reference
// (kNoLuaCallback for none) and delivers exactly one LoginResultString to it: "faild" at once
// when the window cannot open, otherwise later from the window.

#include <string>

namespace zant {

// Telegram and Google login: page, completion prefix and the saved-login key of the method's
// refresh token.
void startWebLogin(const std::string& method, const std::string& pageUrl, const std::string& completionPrefix,
                   const std::string& refreshTokenKey, int callbackRef);
void startTelegramBind(int callbackRef);
void requestGoogleIdToken(int callbackRef);

} // namespace zant
