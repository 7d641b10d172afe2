#include "client/services/ExternalUrl.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "os/process/UrlOpener.h"

namespace zant {

namespace {

const char* const kAllowedSchemes[] = {"https:", "http:", "tg:"};

bool hasAllowedScheme(const std::string& url) {
    for (const char* scheme : kAllowedSchemes) {
        const std::size_t length = std::char_traits<char>::length(scheme);
        if (url.size() > length && strncasecmp(url.c_str(), scheme, length) == 0)
            return true;
    }
    return false;
}

// Any part after the scheme (user, host, path, query) may carry a token; the log keeps the
// scheme alone, cut short and with only plain characters, as a hostile address chooses it.
std::string schemeOf(const std::string& url) {
    constexpr std::size_t kLongest = 32;
    const std::size_t colon = url.find(':');
    std::string scheme;
    for (std::size_t i = 0; i < std::min(colon, kLongest) && i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        scheme += std::isalnum(c) || c == '+' || c == '-' || c == '.' ? char(c) : '?';
    }
    return colon == std::string::npos ? "(none)" : scheme;
}

} // namespace

bool openExternalUrl(const std::string& url) {
    if (url.empty())
        return false;
    if (!hasAllowedScheme(url)) {
        cocos2d::log("[ZANT] openExternalUrl refused an address of scheme \"%s\"", schemeOf(url).c_str());
        return false;
    }
    return os::openWithDesktop(url);
}

} // namespace zant
