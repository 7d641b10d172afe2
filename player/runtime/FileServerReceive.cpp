#include "player/runtime/FileServer.h"

#include "player/runtime/FileServerConnection.h"
#include "player/runtime/SocketIo.h"

#include <zlib.h>

#include <sys/socket.h>

#include <cstring>

namespace {

const char kFrameMark[] = "RuntimeSend:";
const size_t kFrameMarkLength = 12;
const size_t kPieceSize = 1 << 20;

uint16_t littleEndian16(const unsigned char* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Reads count bytes into out, at most a piece at a time.
bool receiveContent(int fd, uint64_t count, std::string& out) {
    out.resize(static_cast<size_t>(count));
    for (size_t done = 0; done < out.size(); done += kPieceSize) {
        if (!recv_exact(fd, &out[done], std::min(kPieceSize, out.size() - done)))
            return false;
    }
    return true;
}

// Reads up to the next frame mark; a 12-byte block that is not the mark is dropped whole.
bool receiveFrameMark(int fd) {
    char block[kFrameMarkLength];
    while (recv_exact(fd, block, sizeof block)) {
        if (std::memcmp(block, kFrameMark, kFrameMarkLength) == 0)
            return true;
    }
    return false;
}

bool receiveHeader(int fd, runtime::FileSendProtos& header) {
    unsigned char lengths[4];
    if (!recv_exact(fd, lengths, sizeof lengths))
        return false;
    std::string bytes(littleEndian16(lengths + 2), '\0');
    return recv_exact(fd, &bytes[0], bytes.size()) && header.ParsePartialFromString(bytes) && header.IsInitialized() &&
           header.file_path().size() <= FileServer::kMaxPathLength && header.data_size() <= FileServer::kMaxPartSize;
}

} // namespace

// One connection at a time; when it ends, the next one is accepted.
void FileServer::receiveLoop() {
    while (!_stopping) {
        const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            waitUntilStopped(10);
            continue;
        }
        auto connection = std::make_shared<Connection>(fd);
        addConnection(connection);
        receiveParts(connection);
    }
}

void FileServer::receiveParts(const std::shared_ptr<Connection>& connection) {
    while (!_stopping && receivePart(connection)) {
    }
}

// False when the connection is over: the peer closed it, a read failed, or the header could not
// be trusted (it does not parse, or a size is beyond the limits), which loses the framing.
bool FileServer::receivePart(const std::shared_ptr<Connection>& connection) {
    ReceivedPart part;
    if (!receiveFrameMark(connection->fd) || !receiveHeader(connection->fd, part.header))
        return false;
    const runtime::FileSendProtos& header = part.header;
    if (header.part_index() == 1)
        _receiveSkipMark.clear();
    if (!waitForRoom(header.data_size()) || !receiveContent(connection->fd, header.data_size(), part.content))
        return false;
    if (header.part_index() != 1 && _receiveSkipMark == header.file_path())
        return true;
    if (header.compression() == runtime::FileSendProtos::ZIP) {
        if (header.plain_size() > kMaxPlainSize) {
            addResponse(connection, header.file_path(), 2, Z_MEM_ERROR);
            return true;
        }
        if (!waitForRoom(header.plain_size()))
            return false;
        std::string plain(static_cast<size_t>(header.plain_size()), '\0');
        uLongf plainLength = static_cast<uLongf>(plain.size());
        const int code =
            uncompress(reinterpret_cast<Bytef*>(&plain[0]), &plainLength,
                       reinterpret_cast<const Bytef*>(part.content.data()), static_cast<uLong>(part.content.size()));
        if (code != Z_OK) {
            addResponse(connection, header.file_path(), 2, code);
            return true;
        }
        plain.resize(plainLength);
        part.content.swap(plain);
    }
    part.connection = connection;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queuedBytes += part.content.size();
        _receivedParts.push_back(std::move(part));
    }
    _queueChanged.notify_all();
    return true;
}
