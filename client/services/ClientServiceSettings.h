#pragma once

// Deployment settings of the client's script services. Each is a setting of ClientSettings
// under its own name ("accountSiteOrigin", ..., "savedLoginEntropy"): the settings file beside
// the executable or a test may set it; when it is not set (or set empty), the default compiled
// in from the CMake cache variable of the same meaning applies. No host is built in anywhere
// else.

#include <string>

namespace zant {

struct ClientServiceSettings {
    std::string accountSiteOrigin;    // scheme and host of the account site
    std::string reloginServiceOrigin; // scheme and host of the silent re-login service
    std::string googleAuthOrigin;     // scheme and host of the OAuth 2.0 authorization endpoint
    std::string googleClientId;       // the OAuth client identifier
    std::string messagingLinkHost;    // host of the messaging service's web links

    // The values in force now.
    static ClientServiceSettings current();
};

// Secrets, login and pay pages travel over https and nothing else: true, after the log line
// "[ZANT] <who> refused: the <what> is not on https", when the address does not start with
// "https://" (scheme compared case-insensitively). The line never carries the address, which may
// hold a session or a token.
bool refusedAsNotHttps(const std::string& address, const char* who, const char* what);

// The bytes bound to every protected string; must not change for files already written.
std::string savedLoginEntropy();

} // namespace zant
