/*
 * Turns a flow's completion address into the script's result string, reading the address's query
 * or fragment fields. Only the login result writes saved-login entries, and only after its success
 * checks pass.
 */
#include "client/webview/WebLoginResults.h"

#include "client/common/LoginResultString.h"
#include "client/services/SavedLoginStore.h"
#include "client/webview/IdTokenNonce.h"
#include "client/webview/LoginUrlReaders.h"

namespace zant {

namespace {

const char* const kSuccessCode = "1000";

} // namespace

std::string webLoginResult(const std::string& address, const std::string& method, const std::string& refreshTokenKey) {
    // The login fields are read decoded; the bind result below reads its fields with urlQueryParam
    // instead.
    const std::string code = urlQueryParamDecoded(address, "code");
    const std::string userid = urlQueryParamDecoded(address, "userid");
    const std::string sign = urlQueryParamDecoded(address, "sign");
    // An empty address from a closed window gives empty fields and so fails here.
    if (code != kSuccessCode || userid.empty() || sign.empty())
        return LoginResultString::kFailed;
    const std::string timestamp = urlQueryParamDecoded(address, "timestamp");
    const std::string refreshToken = urlQueryParamDecoded(address, "rt");
    SavedLoginStore::set("method", method);
    // An absent rt leaves the refresh token saved earlier under this key as it was.
    if (!refreshToken.empty())
        SavedLoginStore::set(refreshTokenKey, refreshToken);
    return LoginResultString::success(userid, sign, timestamp);
}

std::string telegramBindResult(const std::string& address) {
    const std::string ticket = urlQueryParam(address, "ticket");
    if (urlQueryParam(address, "code") != kSuccessCode || ticket.empty())
        return LoginResultString::kFailed;
    return LoginResultString::ticket(ticket);
}

std::string googleIdTokenResult(const std::string& address, const std::string& nonce) {
    const std::string idToken = urlFragmentParam(address, "id_token");
    // The nonce check ties the token to the request this flow made; a token without that nonce
    // fails.
    if (idToken.empty() || !idTokenCarriesNonce(idToken, nonce))
        return LoginResultString::kFailed;
    return LoginResultString::token(idToken);
}

} // namespace zant
