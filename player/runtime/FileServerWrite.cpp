#include "player/runtime/FileServer.h"

#include "engine/base/Log.h"
#include "player/runtime/FileServerConnection.h"
#include "player/runtime/SocketIo.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kFrameMark[] = "RuntimeSend:";
const size_t kMaxAnswerSize = 1024;

// Creates the missing folders of path up to its last '/'.
void createFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            cocos2d::log("mkdir error %s", std::strerror(errno));
            return;
        }
    }
}

std::string realFolder(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) + "/" : std::string();
}

// The folder that will hold the file must resolve (symbolic links followed) inside the push
// area, so a link planted there cannot carry a write elsewhere.
bool staysInside(const std::string& root, const std::string& fullPath) {
    const std::string realRoot = realFolder(root);
    const std::string realParent = realFolder(fullPath.substr(0, fullPath.rfind('/')));
    return !realRoot.empty() && !realParent.empty() && realParent.compare(0, realRoot.size(), realRoot) == 0;
}

} // namespace

// Each entry is dropped once handled: it holds its connection open and its content in memory.
void FileServer::writeLoop() {
    for (ReceivedPart part; takeNext(_receivedParts, part); part = ReceivedPart())
        writePart(part);
}

void FileServer::writePart(const ReceivedPart& part) {
    const std::string& name = part.header.file_path();
    const std::string root = getWritePath();
    const std::string fullPath = root + name;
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
    createFolders(fullPath);
    if (!staysInside(root, fullPath)) {
        addResponse(part.connection, name, 3, EACCES);
        return;
    }
    FILE* file = std::fopen(fullPath.c_str(), first ? "wb" : "ab");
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
    send_exact(reply.connection->fd, frame.data(), frame.size());
    cocos2d::log("responseFile:%s,result:%d", reply.message.file_path().c_str(), reply.message.result());
}
