/*
 * Serves a line-based text console over TCP on one thread: loop polls the listener, an eventfd and
 * each session, runs the lines read as commands and writes outboxes without blocking. Other
 * threads reach sessions only through send and disconnectForNotReading, which queue under
 * _handedInMutex and wake the poll through the eventfd; takeHandedIn moves that into the sessions,
 * and publishWaiting exposes the bytes left per session to waitingBytes.
 */
#include "engine/base/Console.h"

#include "engine/base/Log.h"
#include "engine/network/ListenSocket.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cocos2d {

namespace {

const char kPrompt[] = "> ";
const int kPollMilliseconds = 100;

} // namespace

// Non-blocking, so the read in takeHandedIn returns at once when the counter is zero.
Console::Console() : _wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Console::~Console() {
    stop();
    ::close(_wakeFd);
}

void Console::addCommand(const Command& command) {
    std::lock_guard<std::mutex> lock(_commandsMutex);
    _commands[command.name] = command;
}

void Console::setBindAddress(const std::string& address) {
    _bindAddress = address;
}

bool Console::listenOnTCP(int port) {
    // The port actually bound is read back into _port after the socket opens.
    if (isListening() || port < 0 || port > 65535)
        return false;
    _listenFd = network::openListenSocket(_bindAddress, port, 4);
    if (_listenFd < 0) {
        log("Console: could not listen on %s:%d", network::listenAddress(_bindAddress).c_str(), port);
        return false;
    }
    _port = network::boundPort(_listenFd);
    _stopping = false;
    {
        std::lock_guard<std::mutex> lock(_handedInMutex);
        _takesAnswers = true;
    }
    _thread = std::thread(&Console::loop, this);
    return true;
}

void Console::stop() {
    if (!_thread.joinable())
        return;
    // The thread is joined before the sessions are closed, as only it touches _sessions while
    // running.
    _stopping = true;
    _thread.join();
    for (const Session& session : _sessions)
        ::close(session.fd);
    _sessions.clear();
    ::close(_listenFd);
    _listenFd = -1;
    _port = 0;
    // Queued answers are dropped and _takesAnswers turned off, so later sends are ignored until
    // the next listenOnTCP.
    std::lock_guard<std::mutex> lock(_handedInMutex);
    _takesAnswers = false;
    _handedIn.clear();
    _notReading.clear();
    _waiting.clear();
}

Console::SessionId Console::sessionOf(int fd) const {
    for (const Session& session : _sessions) {
        if (session.fd == fd)
            return session.id;
    }
    return 0;
}

void Console::send(SessionId session, std::string bytes) {
    {
        std::lock_guard<std::mutex> lock(_handedInMutex);
        if (!_takesAnswers)
            return;
        _handedIn.emplace_back(session, std::move(bytes));
    }
    wake();
}

void Console::wake() {
    // A failed write finds the counter far from zero: the thread is awake anyway.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(_wakeFd, &one, sizeof one);
}

size_t Console::waitingBytes(SessionId session) {
    std::lock_guard<std::mutex> lock(_handedInMutex);
    const auto found = _waiting.find(session);
    // A session loop has not yet published, or that has ended, reads as 0 even with answers queued
    // for it.
    if (found == _waiting.end())
        return 0;
    size_t bytes = found->second;
    // Answers handed in but not yet moved to an outbox are added, so the total does not dip
    // between send and takeHandedIn.
    for (const auto& entry : _handedIn) {
        if (entry.first == session)
            bytes += entry.second.size();
    }
    return bytes;
}

void Console::disconnectForNotReading(SessionId session) {
    {
        std::lock_guard<std::mutex> lock(_handedInMutex);
        if (!_takesAnswers)
            return;
        _notReading.push_back(session);
    }
    wake();
}

// Under the lock, so that what is handed in is counted all along, in one place or the other.
void Console::takeHandedIn() {
    // Resets the wake-up counter; a failed read means it was zero already.
    uint64_t count = 0;
    // Reading the counter before taking the queue means a send after this point writes again and
    // wakes the next poll, so no answer waits a whole timeout.
    [[maybe_unused]] const ssize_t taken = ::read(_wakeFd, &count, sizeof count);
    std::lock_guard<std::mutex> lock(_handedInMutex);
    for (auto& entry : _handedIn) {
        for (Session& session : _sessions) {
            if (session.id != entry.first)
                continue;
            if (session.outbox.empty())
                session.outbox = std::move(entry.second);
            else
                session.outbox += entry.second;
            _waiting[session.id] = session.outbox.size() - session.outboxStart;
            // An answer for a session whose client has stopped sending restarts its linger time,
            // giving it time to be written.
            if (session.inputEnded)
                linger(session);
        }
    }
    _handedIn.clear();
    for (const SessionId id : _notReading) {
        for (Session& session : _sessions)
            session.notReading = session.notReading || session.id == id;
    }
    _notReading.clear();
}

void Console::publishWaiting() {
    std::lock_guard<std::mutex> lock(_handedInMutex);
    _waiting.clear();
    for (const Session& session : _sessions)
        _waiting[session.id] = session.outbox.size() - session.outboxStart;
}

// Polls the listening socket, the wake-up descriptor and every session (for writing too when it
// has something waiting), a tenth of a second at a time, so that stop() is noticed promptly.
void Console::loop() {
    while (!_stopping) {
        // The two fixed entries come first, so session i's result is at fds[i + 2].
        std::vector<pollfd> fds{{_listenFd, POLLIN, 0}, {_wakeFd, POLLIN, 0}};
        for (const Session& session : _sessions) {
            // POLLOUT is asked only when the outbox holds bytes, since a writable socket would
            // otherwise wake poll at once.
            const short reading = session.inputEnded ? 0 : POLLIN;
            fds.push_back({session.fd, static_cast<short>(session.outbox.empty() ? reading : reading | POLLOUT), 0});
        }
        if (::poll(fds.data(), fds.size(), kPollMilliseconds) < 0)
            continue;
        // Runs on every round, timeout included, so answers handed in reach the outboxes before
        // the flush below.
        takeHandedIn();
        const auto now = std::chrono::steady_clock::now();
        std::vector<Session> kept;
        for (size_t i = 0; i < _sessions.size(); ++i) {
            Session& session = _sessions[i];
            const short events = fds[i + 2].revents;
            // Any event but POLLOUT, POLLHUP and POLLERR included, leads to a read, whose result
            // tells an error from the end of input.
            const bool readable = !session.inputEnded && (events & ~POLLOUT) != 0;
            // A lingering session ends once its time is up, or at once when the connection broke.
            const bool broken = (events & (POLLERR | POLLHUP)) != 0;
            const bool done = session.inputEnded && (broken || (session.outbox.empty() && now >= session.lingerEnd));
            // A session is closed when reading fails or asks to exit, when flushing fails or finds
            // it not reading, or when it is done; reading first lets a command's answer go out in
            // the same round.
            if ((!readable || readFrom(session)) && flush(session) && !done)
                kept.push_back(std::move(session));
            else
                ::close(session.fd);
        }
        _sessions = std::move(kept);
        if (fds[0].revents & POLLIN)
            acceptClient();
        publishWaiting();
    }
}

void Console::acceptClient() {
    const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    // A client that comes when all places are taken gets the place of one that has sent all it
    // would, if any.
    const auto ended = std::find_if(_sessions.begin(), _sessions.end(), [](const Session& s) { return s.inputEnded; });
    if (_sessions.size() >= kMaxClients && ended != _sessions.end()) {
        ::close(ended->fd);
        _sessions.erase(ended);
    }
    if (_sessions.size() >= kMaxClients) {
        ::close(fd);
        return;
    }
    // Bounds what the kernel buffers for the client; what does not fit stays in the outbox, where
    // _outboxLimit counts it.
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSocketSendBuffer, sizeof kSocketSendBuffer);
    _sessions.push_back({fd, ++_lastSessionId, std::string(), kPrompt});
}

// What was written is dropped from the outbox's front only now and then, so that a long answer
// is not moved along once per write.
bool Console::flush(Session& session) {
    std::string& outbox = session.outbox;
    while (session.outboxStart < outbox.size()) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, and MSG_DONTWAIT lets a full
        // socket end the attempt instead of blocking the loop.
        const ssize_t n = ::send(session.fd, outbox.data() + session.outboxStart, outbox.size() - session.outboxStart,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n <= 0)
            return false;
        session.outboxStart += static_cast<size_t>(n);
    }
    if (session.outboxStart == outbox.size()) {
        outbox.clear();
        session.outboxStart = 0;
    } else if (session.outboxStart > outbox.size() / 2) {
        outbox.erase(0, session.outboxStart);
        session.outboxStart = 0;
    }
    // Judged after writing, so a client is measured on what it failed to take this round.
    if (session.notReading || outbox.size() - session.outboxStart > _outboxLimit) {
        log("Console: client %llu does not read; %zu bytes wait for it, disconnected", session.id,
            outbox.size() - session.outboxStart);
        return false;
    }
    return true;
}

// Reads what has arrived (without waiting: a session may be polled only for writing).
bool Console::readFrom(Session& session) {
    char buffer[4096];
    const ssize_t n = ::recv(session.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return true;
    if (n < 0)
        return false;
    if (n == 0) {
        session.inputEnded = true;
        // End of input keeps the session: answers already queued are still sent until the linger
        // time ends.
        linger(session);
        return true;
    }
    session.pending.append(buffer, static_cast<size_t>(n));
    size_t end;
    // "help\r\nsta" runs help and keeps "sta" in pending for the next read.
    while ((end = session.pending.find('\n')) != std::string::npos) {
        std::string line = session.pending.substr(0, end);
        session.pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // exit ends the session at once, and lines after it in the same read are not run.
        if (!runLine(session, line))
            return false;
    }
    // A partial line longer than kMaxLineLength ends the session, so a client sending no newline
    // cannot grow pending without bound.
    return session.pending.size() <= kMaxLineLength;
}

void Console::linger(Session& session) {
    session.lingerEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLingerMilliseconds);
}

bool Console::runLine(Session& session, const std::string& line) {
    // "  play  a b" gives name "play" and args "a b"; only spaces separate, so a tab stays part of
    // the name.
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) {
        session.outbox += kPrompt;
        return true;
    }
    const size_t nameEnd = line.find(' ', start);
    const std::string name = line.substr(start, nameEnd == std::string::npos ? std::string::npos : nameEnd - start);
    const size_t argsStart = nameEnd == std::string::npos ? std::string::npos : line.find_first_not_of(' ', nameEnd);
    const std::string args = argsStart == std::string::npos ? std::string() : line.substr(argsStart);
    if (name == "exit")
        return false;
    if (name == "help") {
        sendHelp(session);
    } else {
        Callback callback;
        {
            std::lock_guard<std::mutex> lock(_commandsMutex);
            const auto found = _commands.find(name);
            if (found != _commands.end())
                callback = found->second.callback;
        }
        // The callback runs on the console thread outside _commandsMutex, so it may add commands;
        // it gets the descriptor, which sessionOf maps back to a session id.
        if (callback)
            callback(session.fd, args);
        else
            session.outbox += "Unknown command " + name + ". Type 'help' for options\n";
    }
    session.outbox += kPrompt;
    return true;
}

void Console::sendHelp(Session& session) {
    session.outbox += "Available commands:\n\texit - Closes this session\n\thelp - Lists the commands\n";
    std::lock_guard<std::mutex> lock(_commandsMutex);
    for (const auto& entry : _commands)
        session.outbox += "\t" + entry.first + " - " + entry.second.help + "\n";
}

} // namespace cocos2d
