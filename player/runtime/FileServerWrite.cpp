#include "player/runtime/FileServer.h"

#include "engine/base/Log.h"
#include "player/runtime/FileBeneath.h"
#include "player/runtime/FileServerConnection.h"
#include "player/runtime/SocketIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

const char kFrameMark[] = "RuntimeSend:";
const size_t kMaxAnswerSize = 1024;

// An entry already at the name that is not a plain file is never opened: a named pipe would
// hold the write thread, a device would act, a link would lead outside. Its error, or 0.
int existingEntryError(const FolderBeneath& folder) {
    struct stat info {};
    if (::fstatat(folder.fd(), folder.leaf().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(info.st_mode))
        return 0;
    return S_ISDIR(info.st_mode) ? EISDIR : EACCES;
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
    // The tool learns what it pushed from the map: a file it could not record is not written.
    if (first && !hasRoomForFileTime(name, part.header.file_time())) {
        cocos2d::log("FileServer: the file-info map would pass %zu bytes of text or %zu names; %s is not written",
                     FileInfoMap::kMaxBytes, FileInfoMap::kMaxNames, name.c_str());
        addResponse(part.connection, name, 3, ENOSPC);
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
