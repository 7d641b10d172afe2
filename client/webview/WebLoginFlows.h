#pragma once

// The login flows that run in the web view window. Each takes the script's callback reference
// (kNoLuaCallback for none) and delivers exactly one LoginResultString to it: "faild" at once
// when the window cannot open or the page (or, for the id token, the account site) is not on
// https (a log line says which), otherwise later, when the page reaches the flow's completion
// address ("zant://tgdone", "zant://gdone", "zant://tgbind", or the account site's
// "/gcallback.php#") or the player closes the window.
//
// Only one flow waits at a time: a flow started while another waits replaces it, and the
// replaced one is never answered (its callback reference is released without a call).

#include <string>

namespace zant {

// Telegram and Google login: page, completion prefix and the saved-login key of the method's
// refresh token.
void startWebLogin(const std::string& method, const std::string& pageUrl, const std::string& completionPrefix,
                   const std::string& refreshTokenKey, int callbackRef);
void startTelegramBind(int callbackRef);
void requestGoogleIdToken(int callbackRef);

// 16 lower-case hexadecimal digits from the system's cryptographic random source.
std::string makeNonce();

// The OAuth 2.0 authorization address of the id-token flow (googleAuthOrigin, googleClientId,
// the account site's "/gcallback.php" as redirect, scope "openid email", account choice).
std::string googleAuthorizationUrl(const std::string& nonce);

} // namespace zant
