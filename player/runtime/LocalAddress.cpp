#include "player/runtime/LocalAddress.h"

#include "player/settings/RuntimeConfigFile.h"

namespace {

// Where the console and the file-push server listen when no bind address is set.
const char kDefaultListenAddress[] = "127.0.0.1";

} // namespace

std::string getLocalAddress() {
    const std::string& bound = RuntimeConfigFile::getInstance()->getBindAddress();
    return bound.empty() ? kDefaultListenAddress : bound;
}
