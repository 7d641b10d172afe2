/*
 * Performs the re-login exchange. silentRelogin reads the saved refresh token, builds the https
 * address from the settings, posts the escaped token through httpPostForm and passes the reply to
 * deliverReply. Each path ends in exactly one deliverLuaResult call. The failed string is
 * delivered for a missing token, a refused address, or a reply whose code is not "1000".
 * httpPostForm collects the reply through appendReply under a size cap.
 */
#include "client/services/SilentRelogin.h"

#include <curl/curl.h>

#include "client/common/LoginResultString.h"
#include "client/common/ScanJsonField.h"
#include "client/services/ClientServiceSettings.h"
#include "client/services/LuaResultDelivery.h"
#include "client/services/SavedLoginStore.h"
#include "os/files/CaBundle.h"

namespace zant {

namespace {

constexpr long kTimeoutSeconds = 20;
constexpr std::size_t kMaxReplyBytes = 1 << 20;
const char* const kReloginPath = "/app_relogin.php";

struct Reply {
    std::string body;
};

size_t appendReply(char* data, size_t size, size_t count, void* userData) {
    auto* reply = static_cast<Reply*>(userData);
    const size_t bytes = size * count;
    // The cap is checked before appending, so the body never exceeds 1 MiB.
    if (reply->body.size() + bytes > kMaxReplyBytes)
        return 0; // ends the transfer with a write error
    reply->body.append(data, bytes);
    return bytes;
}

std::string formBody(const std::string& token) {
    char* escaped = curl_escape(token.c_str(), static_cast<int>(token.size()));
    if (!escaped)
        return "rt=";
    std::string body = std::string("rt=") + escaped;
    curl_free(escaped);
    return body;
}

void deliverReply(const std::string& refreshTokenKey, const std::string& reply, int callbackRef) {
    if (scanJsonField(reply, "code") != "1000") {
        deliverLuaResult(callbackRef, LoginResultString::kFailed);
        return;
    }
    const std::string newToken = scanJsonField(reply, "rt");
    // An empty "rt" keeps the saved token; a new one replaces it before the callback runs.
    if (!newToken.empty())
        SavedLoginStore::set(refreshTokenKey, newToken);
    deliverLuaResult(callbackRef,
                     LoginResultString::success(scanJsonField(reply, "userid"), scanJsonField(reply, "sign"),
                                                scanJsonField(reply, "timestamp")));
}

} // namespace

const std::string& reloginCaCertPath() {
    // A function-local static, so it is computed on the first call only.
    static const std::string path = os::caBundlePath();
    return path;
}

std::string httpPostForm(const std::string& address, const std::string& body) {
    return httpPostForm(address, body, reloginCaCertPath());
}

std::string httpPostForm(const std::string& address, const std::string& body, const std::string& caFile) {
    CURL* curl = curl_easy_init();
    if (!curl)
        return std::string();
    if (!os::trustCaBundle(curl, address, caFile, "silent re-login")) {
        curl_easy_cleanup(curl);
        return std::string();
    }
    Reply reply;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    // curl does not copy POSTFIELDS; `body` stays alive through curl_easy_perform because it is
    // the caller's argument.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    // Keeps libcurl from using signals, which it may otherwise use for timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The body carries a refresh token: it goes to this address over HTTPS or nowhere.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Both tests are needed: a transfer can complete with a non-200 status, and a failed one can
    // leave a partial body.
    return result == CURLE_OK && status == 200 ? reply.body : std::string();
}

void silentRelogin(const std::string& refreshTokenKey, int callbackRef) {
    const std::string token = SavedLoginStore::get(refreshTokenKey);
    if (token.empty()) {
        deliverLuaResult(callbackRef, LoginResultString::kFailed);
        return;
    }
    const std::string address = ClientServiceSettings::current().reloginServiceOrigin + kReloginPath;
    if (refusedAsNotHttps(address, "silent re-login", "re-login service origin")) {
        deliverLuaResult(callbackRef, LoginResultString::kFailed);
        return;
    }
    deliverReply(refreshTokenKey, httpPostForm(address, formBody(token)), callbackRef);
}

} // namespace zant
