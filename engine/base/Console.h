#pragma once

#include "engine/base/Ref.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cocos2d {

// A small remote console: a TCP server on its own thread that reads text lines of the form
// "<command> <arguments>" and runs the command's callback there, on the console's thread, with
// the client's socket and the argument text. Each client gets the prompt "> " after connecting
// and after every line. Built in: "help" lists the commands, "exit" ends the client's session.
//
// It listens on 127.0.0.1 unless a bind address is given. Lines longer than kMaxLineLength end
// the session. The callback may write to the socket; a callback that answers later (from
// another thread) must dup() the socket first, since the console closes its own descriptor
// when the client goes.
class Console : public Ref {
public:
    using Callback = std::function<void(int fd, const std::string& args)>;
    struct Command {
        std::string name;
        std::string help;
        Callback callback;
    };

    static constexpr size_t kMaxLineLength = 1 << 20;
    static constexpr size_t kMaxClients = 8;

    Console() = default;
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Adds or replaces a command. Safe from any thread.
    void addCommand(const Command& command);

    // Numeric IPv4 or IPv6 address to listen on; empty means 127.0.0.1.
    void setBindAddress(const std::string& address);
    // Starts the console's thread. Port 0 takes a free port (see getListenPort). False, with a
    // log line, when it is already listening or the address cannot be bound.
    bool listenOnTCP(int port);
    int getListenPort() const { return _port; }
    bool isListening() const { return _thread.joinable(); }
    // Closes every session and the listening socket and joins the thread.
    void stop();

private:
    struct Session {
        int fd;
        std::string pending;
    };

    void loop();
    void acceptClient();
    // False when the session ends.
    bool readFrom(Session& session);
    bool runLine(int fd, const std::string& line);
    void sendHelp(int fd);

    std::mutex _commandsMutex;
    std::map<std::string, Command> _commands;
    std::string _bindAddress;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
    std::vector<Session> _sessions;
};

} // namespace cocos2d
