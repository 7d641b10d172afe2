#include "client/services/ExternalUrl.h"

#include <strings.h>

#include "engine/base/Log.h"
#include "os/UrlOpener.h"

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

// Queries and fragments may carry tokens; the log keeps only what comes before them.
std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

} // namespace

bool openExternalUrl(const std::string& url) {
    if (url.empty())
        return false;
    if (!hasAllowedScheme(url)) {
        cocos2d::log("[ZANT] openExternalUrl refused: %s", withoutQuery(url).c_str());
        return false;
    }
    return os::openWithDesktop(url);
}

} // namespace zant
