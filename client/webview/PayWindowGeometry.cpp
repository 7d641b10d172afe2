#include "client/webview/PayWindowGeometry.h"

#include <cstdio>

#include "os/PrivateFile.h"
#include "os/PrivateFolder.h"
#include "os/UserDataHome.h"

namespace zant {

namespace {

constexpr int kMinimumSide = 300;

} // namespace

std::string zantDataFolder() {
    const std::string home = os::userDataHome();
    if (home.empty())
        return std::string();
    const std::string folder = home + "/ZANT";
    // Failures show later, when a file in it cannot be read or written.
    os::makePrivateFolder(folder);
    return folder;
}

std::string payWindowRectPath() {
    const std::string folder = zantDataFolder();
    return folder.empty() ? std::string() : folder + "/paywin.txt";
}

bool loadPayWindowRect(os::WebViewRect& rect, const std::function<bool(const os::WebViewRect&)>& isOnScreen) {
    const std::string path = payWindowRectPath();
    if (path.empty())
        return false;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    os::WebViewRect read;
    const int fields = std::fscanf(file, "%d %d %d %d", &read.x, &read.y, &read.width, &read.height);
    std::fclose(file);
    if (fields != 4 || read.width < kMinimumSide || read.height < kMinimumSide || !isOnScreen(read))
        return false;
    rect = read;
    return true;
}

bool savePayWindowRect(const os::WebViewRect& rect) {
    const std::string path = payWindowRectPath();
    if (path.empty())
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d %d", rect.x, rect.y, rect.width, rect.height);
    return os::replacePrivateFile(path, text);
}

} // namespace zant
