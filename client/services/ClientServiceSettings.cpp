/*
 * Resolves the script services' deployment values. Each is read from ClientSettings by name, and
 * its compiled default applies when the setting is unset or empty. The https check logs a refusal
 * without the address.
 */
#include "client/services/ClientServiceSettings.h"

#include <strings.h>

#include "client/common/ClientSettings.h"
#include "client/services/ClientServiceDefaults.h"
#include "engine/base/Log.h"

namespace zant {

namespace {

std::string setting(const char* key, const char* compiledDefault) {
    std::string value = ClientSettings::getInstance()->get(key);
    // Empty counts as unset, so a settings file cannot blank out a compiled default.
    return value.empty() ? std::string(compiledDefault) : value;
}

} // namespace

ClientServiceSettings ClientServiceSettings::current() {
    ClientServiceSettings settings;
    settings.accountSiteOrigin = setting("accountSiteOrigin", ZANT_DEFAULT_ACCOUNT_SITE_ORIGIN);
    settings.reloginServiceOrigin = setting("reloginServiceOrigin", ZANT_DEFAULT_RELOGIN_SERVICE_ORIGIN);
    settings.googleAuthOrigin = setting("googleAuthOrigin", ZANT_DEFAULT_GOOGLE_AUTH_ORIGIN);
    settings.googleClientId = setting("googleClientId", ZANT_DEFAULT_GOOGLE_CLIENT_ID);
    settings.messagingLinkHost = setting("messagingLinkHost", ZANT_DEFAULT_MESSAGING_LINK_HOST);
    return settings;
}

bool refusedAsNotHttps(const std::string& address, const char* who, const char* what) {
    if (strncasecmp(address.c_str(), "https://", 8) == 0)
        return false;
    cocos2d::log("[ZANT] %s refused: the %s is not on https", who, what);
    return true;
}

std::string savedLoginEntropy() {
    return setting("savedLoginEntropy", ZANT_DEFAULT_SAVED_LOGIN_ENTROPY);
}

} // namespace zant
