#include "os/files/UserDataHome.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace zant {
namespace os {

namespace {

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    // No HOME (a service environment): the password database still knows the user's home.
    const passwd* entry = getpwuid(geteuid());
    return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
}

} // namespace

std::string userDataHome() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is invalid and must be ignored.
    if (dataHome && dataHome[0] == '/')
        return dataHome;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}

} // namespace os
} // namespace zant
