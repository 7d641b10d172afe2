#pragma once

// What each web login flow makes of its completion address (empty when the window was closed):
// one LoginResultString for the script.

#include <string>

namespace zant {

// Telegram and Google login: fields code, userid, sign, timestamp and rt (decoded). With code
// "1000" and a userid and a sign, saves "method" = `method` and, when rt is not empty,
// `refreshTokenKey` = rt, then answers "success|userid|sign|timestamp|userid"; else "faild"
// and nothing is saved.
std::string webLoginResult(const std::string& address, const std::string& method, const std::string& refreshTokenKey);

// Telegram bind: "ticket|" + ticket when code is "1000" and the ticket is not empty.
std::string telegramBindResult(const std::string& address);

// Google id token: "token|" + the fragment's id_token when it carries `nonce`.
std::string googleIdTokenResult(const std::string& address, const std::string& nonce);

} // namespace zant
