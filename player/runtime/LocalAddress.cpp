#include "player/runtime/LocalAddress.h"

#include "player/settings/RuntimeConfigFile.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

std::string firstHostAddress() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return std::string();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return std::string();
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool formatted = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    return formatted ? text : std::string();
}

} // namespace

std::string getLocalAddress() {
    const std::string& bound = RuntimeConfigFile::getInstance()->getBindAddress();
    return bound.empty() ? firstHostAddress() : bound;
}
