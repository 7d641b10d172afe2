#pragma once

#include "engine/base/Ref.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace cocos2d {

// A small remote console: a TCP server on its own thread that reads text lines of the form
// "<command> <arguments>" and runs the command's callback there, on the console's thread, with
// the client's socket and the argument text. Each client gets the prompt "> " after connecting
// and after every line. Built in: "help" lists the commands, "exit" ends the client's session.
//
// It listens on 127.0.0.1 unless a bind address is given. Lines longer than kMaxLineLength end
// the session. Everything the console says to a client (prompts, help, and the answers handed
// in through send) waits in the session's outbox and is written only when the socket takes it,
// so a client that does not read blocks no thread; one whose outbox grows past the outbox limit
// is disconnected. A callback that answers later, from another thread, takes the session's id
// (sessionOf) and hands its answer to send; one that answers much may first ask how much waits
// for the client (waitingBytes) and hold its answer while the client reads. A client that ends
// its side of the connection is still answered: its session stays until what waits for it is
// written and no answer has come for kLingerMilliseconds.
class Console : public Ref {
public:
    using Callback = std::function<void(int fd, const std::string& args)>;
    // Names a session for its whole life; ids are never reused.
    using SessionId = unsigned long long;
    struct Command {
        std::string name;
        std::string help;
        Callback callback;
    };

    static constexpr size_t kMaxLineLength = 1 << 20;
    static constexpr size_t kMaxClients = 8;
    // Unless set otherwise: room for two answers as long as the longest line, which an answer may
    // echo.
    static constexpr size_t kDefaultOutboxLimit = 2 * kMaxLineLength;
    // The socket's own send buffer stays small: the outbox is where answers wait.
    static constexpr int kSocketSendBuffer = 64 * 1024;
    static constexpr int kLingerMilliseconds = 2000;

    Console();
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Adds or replaces a command. Safe from any thread.
    void addCommand(const Command& command);

    // The bytes that may wait for one client before it is disconnected.
    void setOutboxLimit(size_t bytes) { _outboxLimit = bytes; }
    size_t getOutboxLimit() const { return _outboxLimit; }

    // Numeric IPv4 or IPv6 address to listen on; empty means 127.0.0.1.
    void setBindAddress(const std::string& address);
    // Starts the console's thread. Port 0 takes a free port (see getListenPort). False, with a
    // log line, when it is already listening or the address cannot be bound.
    bool listenOnTCP(int port);
    int getListenPort() const { return _port; }
    bool isListening() const { return _thread.joinable(); }
    // Closes every session and the listening socket and joins the thread.
    void stop();

    // The console's thread, inside a callback: the id of the session whose socket is fd (0 for
    // none).
    SessionId sessionOf(int fd) const;
    // Any thread: queues bytes for the session; they are dropped when the session has ended.
    void send(SessionId session, std::string bytes);
    // Any thread: the bytes handed in for the session and not yet written to its socket (0 once
    // it has ended).
    size_t waitingBytes(SessionId session);
    // Any thread: disconnects the session as a client that does not read (an answer has waited
    // too long for it to take what waits already).
    void disconnectForNotReading(SessionId session);

private:
    struct Session {
        int fd;
        SessionId id;
        std::string pending;
        // What waits for the client: outbox from outboxStart on.
        std::string outbox;
        size_t outboxStart = 0;
        bool notReading = false;
        // Once the client has sent all it will: when the session may end.
        bool inputEnded = false;
        std::chrono::steady_clock::time_point lingerEnd{};
    };

    void loop();
    void acceptClient();
    // False when the session ends.
    bool readFrom(Session& session);
    // Keeps a session whose client has sent all it will for answers still to come.
    static void linger(Session& session);
    bool runLine(Session& session, const std::string& line);
    void sendHelp(Session& session);
    // Moves what other threads handed in into the outboxes.
    void takeHandedIn();
    // Tells other threads what waits for each session.
    void publishWaiting();
    void wake();
    // Writes what the socket takes now; false when the session ends (the peer is gone, or its
    // outbox passed the limit).
    bool flush(Session& session);

    std::mutex _commandsMutex;
    std::map<std::string, Command> _commands;
    std::atomic<size_t> _outboxLimit{kDefaultOutboxLimit};
    std::string _bindAddress;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
    std::vector<Session> _sessions; // the console's thread only
    SessionId _lastSessionId = 0;

    // Answers handed in by other threads (taken only while listening), and the descriptor that
    // wakes the thread for them.
    std::mutex _handedInMutex;
    bool _takesAnswers = false;
    std::vector<std::pair<SessionId, std::string>> _handedIn;
    // Each session's outbox as the console's thread last saw it.
    std::unordered_map<SessionId, size_t> _waiting;
    std::vector<SessionId> _notReading;
    const int _wakeFd;
};

} // namespace cocos2d
