// The address the waiting screen and the console's "getIP" give a development tool is one it
// can connect to: the servers are started as the runtime starts them, without a bind address,
// on a computer whose own name resolves to 127.0.1.1 (as a usual Debian hosts file makes it).

#include "player/runtime/ConsoleCommand.h"
#include "player/runtime/FileServer.h"
#include "player/runtime/LocalAddress.h"
#include "player/settings/RuntimeConfigFile.h"

#include "engine/platform/FileUtils.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"
#include "tests/player/loopback_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

// This program's computer is named "127.0.1.1": the resolver turns the name into that address
// without reading any file, just as "127.0.1.1 <name>" in /etc/hosts does.
int gethostname(char* name, size_t length) noexcept {
    std::snprintf(name, length, "%s", "127.0.1.1");
    return 0;
}

namespace {

bool canConnect(const std::string& address, int port) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1)
        return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
    if (fd >= 0)
        ::close(fd);
    return connected;
}

TEST(AdvertisedAddress, WithoutABindAddressItIsWhereTheServersListen) {
    testkit::LogCapture log;
    testkit::TempFolder folder("zant-address");
    cocos2d::FileUtils::getInstance()->setWritablePath(folder.path());
    RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
    ASSERT_TRUE(config->getBindAddress().empty());
    config->setConsolePort(playertest::freePort());
    config->setUploadPort(playertest::freePort());
    ConsoleCommand::getInstance()->init();

    const std::string address = getLocalAddress();
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_TRUE(canConnect(address, config->getConsolePort())) << address;
    EXPECT_TRUE(canConnect(address, config->getUploadPort())) << address;

    ConsoleCommand::destroyInstance();
    FileServer::destroyInstance();
    RuntimeConfigFile::destroyInstance();
    testkit::FrameStepper::resetDirector();
    cocos2d::FileUtils::getInstance()->setWritablePath("");
}

} // namespace
