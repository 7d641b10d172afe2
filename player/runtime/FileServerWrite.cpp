#include "player/runtime/FileServer.h"

#include "engine/base/Log.h"
#include "player/runtime/FileServerConnection.h"
#include "player/runtime/SocketIo.h"

#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char kFrameMark[] = "RuntimeSend:";
const size_t kMaxAnswerSize = 1024;

// The error for a step that failed on part inside dir: a symbolic link there is refused as an
// access outside the push area; anything else keeps its own error.
int stepError(int dir, const std::string& part, int error) {
    struct stat info {};
    return ::fstatat(dir, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode) ? EACCES : error;
}

// Enters the folder part of dir (creating it when missing) without following a symbolic link;
// closes dir. -1 with errno set when it cannot.
int enterFolder(int dir, const std::string& part) {
    if (::mkdirat(dir, part.c_str(), 0755) != 0 && errno != EEXIST)
        cocos2d::log("mkdir error %s", std::strerror(errno));
    const int next = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = next < 0 ? stepError(dir, part, errno) : 0;
    ::close(dir);
    errno = error;
    return next;
}

// Opens name (a safe name: relative, no "..") beneath root, creating its missing folders on the
// way. Each folder and the file itself are reached without following symbolic links, so nothing
// is created or written outside root whatever links were planted in it. Null with errno set when
// the file cannot be opened.
FILE* openBeneath(const std::string& root, const std::string& name, bool truncate) {
    cocos2d::FileUtils::getInstance()->createDirectory(root);
    int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    size_t start = 0;
    for (size_t slash = name.find('/'); dir >= 0 && slash != std::string::npos; slash = name.find('/', start)) {
        const std::string part = name.substr(start, slash - start);
        start = slash + 1;
        if (!part.empty() && part != ".")
            dir = enterFolder(dir, part);
    }
    if (dir < 0)
        return nullptr;
    const std::string file = name.substr(start);
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    const int fd = ::openat(dir, file.c_str(), flags, 0644);
    const int error = fd < 0 ? stepError(dir, file, errno) : 0;
    ::close(dir);
    if (fd < 0) {
        errno = error;
        return nullptr;
    }
    FILE* opened = ::fdopen(fd, truncate ? "wb" : "ab");
    if (!opened)
        ::close(fd);
    return opened;
}

} // namespace

// Each entry is dropped once handled: it holds its connection open and its content in memory.
void FileServer::writeLoop() {
    for (ReceivedPart part; takeNext(_receivedParts, part); part = ReceivedPart()) {
        writePart(part);
        wrote(part);
    }
}

void FileServer::writePart(const ReceivedPart& part) {
    const std::string& name = part.header.file_path();
    setTransferName(name);
    const bool first = part.header.part_index() == 1;
    if (first)
        _writeSkipMark.clear();
    else if (_writeSkipMark == name)
        return;
    if (!isSafeName(name)) {
        addResponse(part.connection, name, 3, EACCES);
        return;
    }
    FILE* file = openBeneath(getWritePath(), name, first);
    if (!file) {
        addResponse(part.connection, name, 3, errno);
        return;
    }
    const std::string& content = part.content;
    // A short write is a failure: the file on disk would not be what was sent.
    const bool written = content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        addResponse(part.connection, name, 4, written ? errno : writeError);
        return;
    }
    if (first) {
        setFileTime(name, part.header.file_time());
        addResponse(part.connection, name, 0, 0);
    }
}

void FileServer::responseLoop() {
    for (PendingReply reply; takeNext(_pendingReplies, reply); reply = PendingReply())
        sendReply(reply);
}

// The frame is built at the size of its content; names are bounded on receipt, so a message
// always fits the answer limit.
void FileServer::sendReply(const PendingReply& reply) {
    const std::string message = reply.message.SerializeAsString();
    if (message.size() > kMaxAnswerSize)
        return;
    std::string frame(kFrameMark);
    frame += static_cast<char>(kAnswerProtocol & 0xff);
    frame += static_cast<char>(kAnswerProtocol >> 8);
    frame += static_cast<char>(message.size() & 0xff);
    frame += static_cast<char>(message.size() >> 8);
    frame += message;
    // A peer that does not take its answer in time is cut off: its later answers fail at once.
    if (!send_exact(reply.connection->fd, frame.data(), frame.size(), std::chrono::milliseconds(kReplyTimeoutMs))) {
        reply.connection->shutdown();
        return;
    }
    cocos2d::log("responseFile:%s,result:%d", reply.message.file_path().c_str(), reply.message.result());
}
