#include "client/services/ExternalUrl.h"

#include <strings.h>

#include <cstring>

#include "engine/base/Log.h"
#include "os/process/UrlOpener.h"

namespace zant {

namespace {

struct Scheme {
    const char* name;
    bool opened; // handed to the desktop's opener
};

// The schemes a refusal names; any other is logged as "other", as its text is the address's own
// and may be anything (a token, a forged log line).
const Scheme kSchemes[] = {
    {"https", true}, {"http", true},  {"tg", true},          {"mailto", false}, {"file", false},
    {"ftp", false},  {"data", false}, {"javascript", false}, {"about", false},  {"blob", false},
};

// The known scheme of the text before the address's first ":" (compared case-insensitively);
// null for any other, or without a ":".
const Scheme* schemeOf(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos)
        return nullptr;
    for (const Scheme& scheme : kSchemes) {
        if (std::strlen(scheme.name) == colon && strncasecmp(url.c_str(), scheme.name, colon) == 0)
            return &scheme;
    }
    return nullptr;
}

} // namespace

bool openExternalUrl(const std::string& url) {
    if (url.empty())
        return false;
    const Scheme* scheme = schemeOf(url);
    // A scheme with nothing after it is no address to open.
    if (!scheme || !scheme->opened || url.size() == std::strlen(scheme->name) + 1) {
        cocos2d::log("[ZANT] openExternalUrl refused an address of scheme \"%s\"", scheme ? scheme->name : "other");
        return false;
    }
    return os::openWithDesktop(url);
}

} // namespace zant
