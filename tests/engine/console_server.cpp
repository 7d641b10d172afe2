// The engine's remote console over real TCP on 127.0.0.1: prompt, commands on the console's
// thread, help, exit, unknown commands, over-long lines, and stopping.

#include "engine/base/Console.h"

#include "tests/kit/LogCapture.h"
#include "tests/kit/WaitUntil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using cocos2d::Console;

class Client {
public:
    // receiveBuffer: when not 0, a receive buffer that size (a small one fills soon when the
    // client does not read).
    explicit Client(int port, int receiveBuffer = 0) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0)
            setsockopt(_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect");
    }
    ~Client() { ::close(_fd); }

    void send(const std::string& text) { ::send(_fd, text.data(), text.size(), MSG_NOSIGNAL); }
    void shutdownSending() { ::shutdown(_fd, SHUT_WR); }

    // Reads until the text holds `until` or the server closes, for at most 5 s.
    std::string readUntil(const std::string& until, bool* closed = nullptr) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (_text.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd entry{_fd, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                if (closed)
                    *closed = true;
                break;
            }
            _text.append(buffer, static_cast<size_t>(n));
        }
        const size_t at = _text.find(until);
        const size_t cut = at == std::string::npos ? _text.size() : at + until.size();
        const std::string out = _text.substr(0, cut);
        _text.erase(0, cut);
        return out;
    }

private:
    int _fd = -1;
    std::string _text;
};

class ConsoleServer : public ::testing::Test {
protected:
    void SetUp() override {
        console = new Console();
        console->addCommand({"echo", "says it back", [this](int fd, const std::string& args) {
                                 {
                                     std::lock_guard<std::mutex> lock(mutex);
                                     threads.push_back(std::this_thread::get_id());
                                 }
                                 const std::string reply = "[" + args + "]\n";
                                 ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
                             }});
        ASSERT_TRUE(console->listenOnTCP(0));
        ASSERT_GT(console->getListenPort(), 0);
    }
    void TearDown() override { console->release(); }

    // Adds a command that notes the session it runs for.
    void addSessionCommand(const std::string& name, const std::string& help) {
        console->addCommand({name, help, [this](int fd, const std::string&) {
                                 std::lock_guard<std::mutex> lock(mutex);
                                 sessions.push_back(console->sessionOf(fd));
                             }});
    }

    testkit::LogCapture log;
    Console* console = nullptr;
    // Guards what the commands note: the threads they ran on and the sessions they ran for.
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    std::vector<Console::SessionId> sessions;
};

TEST_F(ConsoleServer, RunsCommandsOnItsThreadWithTheArguments) {
    Client client(console->getListenPort());
    EXPECT_EQ(client.readUntil("> "), "> ");
    client.send("echo  one two \r\n");
    EXPECT_EQ(client.readUntil("> "), "[one two ]\n> ");
    client.send("echo\n\n");
    EXPECT_EQ(client.readUntil("> "), "[]\n> ");
    EXPECT_EQ(client.readUntil("> "), "> ");
    client.send("nothing here\n");
    EXPECT_EQ(client.readUntil("> "), "Unknown command nothing. Type 'help' for options\n> ");
    client.send("help\n");
    EXPECT_NE(client.readUntil("> ").find("\techo - says it back\n"), std::string::npos);
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
}

TEST_F(ConsoleServer, ExitAndOverlongLinesEndTheSession) {
    Client leaving(console->getListenPort());
    leaving.readUntil("> ");
    leaving.send("exit\n");
    bool closed = false;
    leaving.readUntil("never", &closed);
    EXPECT_TRUE(closed);

    Client flooding(console->getListenPort());
    flooding.readUntil("> ");
    const std::string chunk(64 * 1024, 'x');
    for (size_t sent = 0; sent <= Console::kMaxLineLength; sent += chunk.size())
        flooding.send(chunk);
    closed = false;
    flooding.readUntil("never", &closed);
    EXPECT_TRUE(closed);

    // Others are still served.
    Client other(console->getListenPort());
    other.readUntil("> ");
    other.send("echo ok\n");
    EXPECT_EQ(other.readUntil("> "), "[ok]\n> ");
}

// A command that answers later, from another thread, hands its answer in for the session; a
// client that does not read is disconnected once what waits for it passes the bound, and the
// others are still served.
TEST_F(ConsoleServer, AnswersHandedInWaitInABoundedOutbox) {
    addSessionCommand("later", "answers from another thread");
    const auto sessionNumber = [&](size_t index) {
        const auto known = [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return sessions.size() > index;
        };
        if (!testkit::waitUntil(known))
            return Console::SessionId(0);
        std::lock_guard<std::mutex> lock(mutex);
        return sessions[index];
    };

    Client reader(console->getListenPort());
    EXPECT_EQ(reader.readUntil("> "), "> ");
    reader.send("later\n");
    EXPECT_EQ(reader.readUntil("> "), "> ");
    const Console::SessionId readerSession = sessionNumber(0);
    ASSERT_NE(readerSession, 0u);
    console->send(readerSession, "[first]");
    console->send(readerSession, "[second]\n");
    EXPECT_EQ(reader.readUntil("\n"), "[first][second]\n");

    Client silent(console->getListenPort(), 4096);
    silent.send("later\n");
    const Console::SessionId silentSession = sessionNumber(1);
    ASSERT_NE(silentSession, 0u);
    EXPECT_NE(silentSession, readerSession);
    const std::string block(512 * 1024, 'b');
    for (size_t handed = 0; handed <= console->getOutboxLimit() + (1 << 20); handed += block.size())
        console->send(silentSession, block);
    testkit::waitUntil([&] { return log.contains("does not read"); });
    EXPECT_TRUE(log.contains(" bytes wait for it, disconnected"));
    bool closed = false;
    silent.readUntil("never", &closed);
    EXPECT_TRUE(closed);

    reader.send("echo still here\n");
    EXPECT_EQ(reader.readUntil("> "), "[still here]\n> ");
    console->send(silentSession, "gone"); // dropped: the session has ended
}

// What waits for a client is counted from the moment it is handed in until its socket takes it,
// so an answerer can hold a long answer until the client has read; a client that does not read
// can be disconnected as such.
TEST_F(ConsoleServer, WhatWaitsForAClientIsCounted) {
    addSessionCommand("me", "names the session");
    // The command runs before the prompt after it is sent.
    const auto sessionOf = [&](Client& client) {
        client.send("me\n");
        client.readUntil("> ");
        std::lock_guard<std::mutex> lock(mutex);
        return sessions.empty() ? Console::SessionId(0) : sessions.back();
    };
    const auto waitsAtMost = [&](Console::SessionId session, size_t bytes) {
        return testkit::waitUntil([&] { return console->waitingBytes(session) <= bytes; });
    };

    Client reader(console->getListenPort());
    reader.readUntil("> ");
    const Console::SessionId readerSession = sessionOf(reader);
    Client silent(console->getListenPort(), 4096);
    silent.readUntil("> ");
    const Console::SessionId silentSession = sessionOf(silent);
    ASSERT_NE(readerSession, 0u);
    ASSERT_NE(silentSession, 0u);

    const size_t answer = console->getOutboxLimit() - (256 << 10);
    console->send(silentSession, std::string(answer, 'a'));
    console->send(readerSession, "[answer]\n");
    EXPECT_EQ(reader.readUntil("\n"), "[answer]\n");
    EXPECT_TRUE(waitsAtMost(readerSession, 0));
    // Once the console has written to the silent client, its sockets' buffers hold what they
    // take (far less than 512 KiB) and the rest waits.
    EXPECT_TRUE(waitsAtMost(silentSession, answer - 1));
    EXPECT_GT(console->waitingBytes(silentSession), answer - (512 << 10));
    EXPECT_FALSE(log.contains("does not read"));

    console->disconnectForNotReading(silentSession);
    bool closed = false;
    silent.readUntil("never", &closed);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(log.contains("does not read") && log.contains(" bytes wait for it, disconnected"));
    EXPECT_TRUE(waitsAtMost(silentSession, 0));
    reader.send("echo still here\n");
    EXPECT_EQ(reader.readUntil("> "), "[still here]\n> ");
}

// A client that ends its side is still answered; it keeps its session for late answers, but a
// new client takes its place when all places are taken.
TEST_F(ConsoleServer, ClientsThatHaveSentAllAreAnsweredAndGiveTheirPlacesUp) {
    std::vector<std::unique_ptr<Client>> done;
    for (size_t i = 0; i < Console::kMaxClients; ++i) {
        done.push_back(std::make_unique<Client>(console->getListenPort()));
        done.back()->readUntil("> ");
        done.back()->send("echo " + std::to_string(i) + "\n");
        done.back()->shutdownSending();
        EXPECT_EQ(done.back()->readUntil("> "), "[" + std::to_string(i) + "]\n> ");
    }
    Client next(console->getListenPort());
    EXPECT_EQ(next.readUntil("> "), "> ");
    next.send("echo here\n");
    EXPECT_EQ(next.readUntil("> "), "[here]\n> ");
    bool closed = false;
    done.front()->readUntil("never", &closed);
    EXPECT_TRUE(closed);
}

// The addresses this process listens on at `port`, read from its own sockets: other test programs
// on the machine may take the same port number on another address, or after we let it go.
std::vector<std::string> ownListeners(int port) {
    std::vector<std::string> found;
    for (int fd = 0; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        sockaddr_storage address{};
        socklen_t addressSize = sizeof address;
        char host[NI_MAXHOST] = "";
        char service[NI_MAXSERV] = "";
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressSize) == 0 &&
            getnameinfo(reinterpret_cast<sockaddr*>(&address), addressSize, host, sizeof host, service, sizeof service,
                        NI_NUMERICHOST | NI_NUMERICSERV) == 0 &&
            std::to_string(port) == service)
            found.push_back(host);
    }
    return found;
}

TEST_F(ConsoleServer, ListensOnLoopbackUnlessToldAndStops) {
    EXPECT_FALSE(console->listenOnTCP(0));
    const int port = console->getListenPort();
    EXPECT_EQ(ownListeners(port), std::vector<std::string>{"127.0.0.1"});
    console->stop();
    EXPECT_FALSE(console->isListening());
    EXPECT_TRUE(ownListeners(port).empty());

    console->setBindAddress("::1");
    ASSERT_TRUE(console->listenOnTCP(0));
    EXPECT_EQ(ownListeners(console->getListenPort()), std::vector<std::string>{"::1"});
    console->stop();
    console->setBindAddress("not an address");
    EXPECT_FALSE(console->listenOnTCP(0));
    EXPECT_TRUE(log.contains("Console: could not listen on not an address:0"));
}

} // namespace
