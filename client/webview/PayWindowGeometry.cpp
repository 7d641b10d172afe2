/*
 * Finds the pay window's saved-place file under the user's data home and reads or writes its
 * rectangle there. Load and save both go through payWindowRectPath, which makes the folder private
 * before handing out the path, so a folder that cannot be made shows only as a failed open or
 * replace. Loading takes the saved rectangle only when it parses whole, is big enough and the
 * caller's screen check accepts it; otherwise the caller keeps its own place.
 */
#include "client/webview/PayWindowGeometry.h"

#include <sys/stat.h>

#include <cstdio>

#include "os/files/PrivateFolder.h"
#include "os/files/UserDataHome.h"
#include "os/secrets/PrivateFile.h"

namespace zant {

namespace {

// Smallest width and height taken from the file: a saved 250 x 600 is ignored.
constexpr int kMinimumSide = 300;

std::string zantFolderPath() {
    const std::string home = os::userDataHome();
    // No data home gives an empty path, which every function below treats as nothing saved and
    // nothing to save.
    return home.empty() ? std::string() : home + "/ZANT";
}

// The folder, made or closed again to others; failures show later, when a file in it cannot be
// read or written.
std::string zantDataFolder() {
    const std::string folder = zantFolderPath();
    if (!folder.empty())
        os::makePrivateFolder(folder);
    return folder;
}

} // namespace

void closeZantDataFolder() {
    const std::string folder = zantFolderPath();
    struct stat info;
    // lstat only tests that something already sits at the path, so a missing folder is not made
    // here.
    if (!folder.empty() && lstat(folder.c_str(), &info) == 0)
        os::makePrivateFolder(folder);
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
    // fscanf returns how many numbers it parsed: a file holding "10 20 800" gives 3 and is
    // rejected below.
    const int fields = std::fscanf(file, "%d %d %d %d", &read.x, &read.y, &read.width, &read.height);
    std::fclose(file);
    // On every false return `rect` keeps what the caller put in it.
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
    // Four ints fit in 64 bytes even at their widest: 11 characters each plus three spaces.
    std::snprintf(text, sizeof text, "%d %d %d %d", rect.x, rect.y, rect.width, rect.height);
    return os::replacePrivateFile(path, text);
}

} // namespace zant
