#include "client/webview/PayWindowGeometry.h"

#include <sys/stat.h>

#include <cstdio>

#include "os/PrivateFile.h"
#include "os/UserDataHome.h"

namespace zant {

namespace {

constexpr int kMinimumSide = 300;

// Every missing folder along the path, private to the user; failures show later, when the
// file itself cannot be read or written.
void makeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        mkdir(folder.substr(0, slash).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
}

// The user's data folder + "/ZANT" + name; the folder is made on the way.
std::string underZantFolder(const char* name) {
    const std::string home = os::userDataHome();
    if (home.empty())
        return std::string();
    const std::string folder = home + "/ZANT";
    makeFolders(folder);
    return folder + name;
}

} // namespace

std::string payWindowRectPath() {
    return underZantFolder("/paywin.txt");
}

std::string payWebViewDataFolder() {
    return underZantFolder("/WebView2");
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
