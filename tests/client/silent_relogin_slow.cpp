// A re-login service that accepts the connection and then says nothing: the exchange ends at
// its 20-second limit with "faild", and the saved token stays.

#include "client/services/NativeBridge.h"
#include "client/services/SavedLoginStore.h"

#include <arpa/inet.h>
#include <lua.hpp>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "tests/client/ServiceTestEnvironment.h"
#include "tests/kit/TestCA.h"

using namespace zant;

namespace {

// Listens on a free port of 127.0.0.1 and never accepts: the kernel completes the TCP
// handshake, and the TLS handshake then waits forever.
class SilentListener {
public:
    SilentListener() {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(_fd, 4) == 0 &&
            getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            _port = ntohs(address.sin_port);
    }
    ~SilentListener() { close(_fd); }
    int port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

class SilentReloginStall : public ServiceTest {};

TEST_F(SilentReloginStall, EndsAtTheTwentySecondLimit) {
    testkit::TestCA::get().installBundle();
    SilentListener listener;
    ASSERT_NE(0, listener.port());
    ClientSettings::getInstance()->set("reloginServiceOrigin", "https://127.0.0.1:" + std::to_string(listener.port()));
    SavedLoginStore::set("tg_rt", "kept-token");

    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    registerNativeBridge(L);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, luaL_dostring(L, "zant_native('PlatformVastel', 'loginTelegramSilent', "
                                  "{ function(r) result = r end })"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    lua_getglobal(L, "result");
    EXPECT_STREQ("faild", lua_tostring(L, -1));
    lua_close(L);
    EXPECT_GE(seconds, 19.5);
    EXPECT_LE(seconds, 30.0);
    EXPECT_EQ("kept-token", SavedLoginStore::get("tg_rt"));
}

} // namespace
