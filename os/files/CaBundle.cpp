/*
 * Finds the CA bundle beside the executable and sets up a curl handle to verify peers against that
 * bundle alone.
 */
#include "os/files/CaBundle.h"

#include <strings.h>
#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/platform/ExecutablePath.h"

namespace zant {
namespace os {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, so a link to a regular file also counts as present.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string caBundlePath() {
    const std::string folder = cocos2d::executableFolder();
    return folder.empty() ? std::string() : folder + "cacert.pem";
}

bool trustCaBundle(CURL* curl, const std::string& url, const std::string& path, const char* user) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate's name to match the host.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!path.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, path.c_str());
    if (isRegularFile(path) || strncasecmp(url.c_str(), "https://", 8) != 0)
        return true;
    cocos2d::log("[ZANT] %s: CA bundle \"%s\" not found - request refused", user,
                 path.empty() ? "cacert.pem" : path.c_str());
    return false;
}

} // namespace os
} // namespace zant
