#include "player/runtime/FileServer.h"

#include "engine/base/Log.h"
#include "player/runtime/FileServerConnection.h"
#include "player/runtime/FolderBeneath.h"
#include "player/runtime/SocketIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

const char kFrameMark[] = "RuntimeSend:";
const size_t kMaxAnswerSize = 1024;

// What writing a part came to: an answer's result (0 written, 3 not opened, 4 not written) and
// its error number.
struct WriteOutcome {
    int result;
    int error;
};

// An entry already at the name that is not a plain file is never opened: a named pipe would
// hold the write thread, a device would act, a link would lead outside. Its error, or 0.
int existingEntryError(const FolderBeneath& folder) {
    struct stat info {};
    if (::fstatat(folder.fd(), folder.leaf().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(info.st_mode))
        return 0;
    return S_ISDIR(info.st_mode) ? EISDIR : EACCES;
}

// Writes the content to fd and flushes it to disk; closes fd. A short write is a failure: the
// file on disk would not be what was sent.
WriteOutcome writeAndClose(int fd, const std::string& content) {
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        return {4, error};
    }
    bool written = content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size();
    written = written && std::fflush(file) == 0 && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        return {4, written ? errno : writeError};
    return {0, 0};
}

// A name beside the target that no other write, of this process or another, is using.
std::string temporaryName() {
    static std::atomic<unsigned long> counter{0};
    return ".push-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

// A first part makes the whole file anew: written to a new file beside the target, flushed,
// then renamed over it. Nothing the name held before is opened, so a hard link planted there
// is replaced, not written through, and readers never see half a file.
WriteOutcome replaceFile(const FolderBeneath& folder, const std::string& content) {
    const std::string temporary = temporaryName();
    const int fd = ::openat(folder.fd(), temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return {3, errno};
    WriteOutcome outcome = writeAndClose(fd, content);
    if (outcome.result == 0 && ::renameat(folder.fd(), temporary.c_str(), folder.fd(), folder.leaf().c_str()) != 0)
        outcome = {4, errno};
    if (outcome.result != 0)
        ::unlinkat(folder.fd(), temporary.c_str(), 0);
    return outcome;
}

// A later part extends the file in place; only a plain file with no other name is extended.
WriteOutcome appendToFile(const FolderBeneath& folder, const std::string& content) {
    const int fd = ::openat(folder.fd(), folder.leaf().c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        return {3, folder.leafError(errno)};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        ::close(fd);
        return {3, EACCES};
    }
    return writeAndClose(fd, content);
}

WriteOutcome writeBeneath(const std::string& root, const std::string& name, bool first, const std::string& content) {
    const FolderBeneath folder(root, name, true);
    if (!folder.isOpen())
        return {3, folder.error()};
    if (folder.leaf().empty())
        return {3, ENOENT};
    if (const int error = existingEntryError(folder))
        return {3, error};
    return first ? replaceFile(folder, content) : appendToFile(folder, content);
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
    const WriteOutcome outcome = writeBeneath(getWritePath(), name, first, part.content);
    if (outcome.result != 0) {
        addResponse(part.connection, name, outcome.result, outcome.error);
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
