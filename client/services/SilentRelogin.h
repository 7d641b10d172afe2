#pragma once

// Silent re-login: the saved refresh token of a login method is posted to the re-login service
// ("rt=" + the escaped token, to reloginServiceOrigin + "/app_relogin.php") and the reply turns
// into one LoginResultString for the script's callback, delivered before the call returns. The
// exchange runs on the calling (main) thread, up to 20 seconds.
//
// The token travels only over verified HTTPS: an origin that is not https is refused, TLS
// verification stays on (against reloginCaCertPath), redirects are not followed, and only a
// completed transfer with status 200 counts. A failure leaves the saved token as it was; the
// token never appears in a log line.

#include <string>

namespace zant {

// `refreshTokenKey`: "tg_rt" or "gg_rt"; `callbackRef`: the script's callback (delivered once).
void silentRelogin(const std::string& refreshTokenKey, int callbackRef);

// One synchronous form POST of `body` to the https `address`: the reply body of a completed
// transfer with status 200, else "" (transfer error, timeout, other status, no handle, a reply
// larger than 1 MiB). `caFile`: the certificate bundle to verify the server against.
std::string httpPostForm(const std::string& address, const std::string& body, const std::string& caFile);
std::string httpPostForm(const std::string& address, const std::string& body);

// "cacert.pem" in the executable's folder; computed once; empty when the folder is unknown.
const std::string& reloginCaCertPath();

} // namespace zant
