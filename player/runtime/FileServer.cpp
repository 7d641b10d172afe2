/*
 * Runs the file server's lifetime: one lazily made instance, the listening socket and three
 * threads started by listen() and joined by stop(), and the file-info map's loading and timed
 * saving. The threads hand work through two queues guarded by _queueMutex. The receive thread
 * fills _receivedParts, the write thread empties it and fills _pendingReplies through addResponse,
 * and the response thread sends those replies. _queueChanged wakes every waiter on any queue
 * change or on stop, and _queuedBytes bounds the content waiting to be written. The map is reached
 * only under _fileInfoMutex. loadFileInfo must run on the main thread before the scheduled saves,
 * which the destructor unschedules.
 */
#include "player/runtime/FileServer.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/network/ListenSocket.h"
#include "engine/platform/FileUtils.h"
#include "player/runtime/FileBeneath.h"
#include "player/runtime/FileServerConnection.h"
#include "player/settings/RuntimeConfigFile.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// Made by the first getInstance call and deleted by destroyInstance, which lets the next
// getInstance make a fresh one.
FileServer* instance = nullptr;

const char kFileInfoName[] = "fileinfo_debug.json";
// Key of the scheduled save; together with this it lets the destructor unschedule it.
const char kSaveKey[] = "fileinfo";

// The listening socket on the bind address, or -1 (with the reason on standard error).
int bindListener(const std::string& address, int port) {
    cocos2d::network::ListenFailure failure;
    const int fd = cocos2d::network::openListenSocket(address, port, 1, &failure);
    // A failed name lookup is reported with gai_strerror, any other failure with the system error
    // text.
    if (failure.resolveError != 0)
        std::fprintf(stderr, "net_listen error for %d: %s\n", port, gai_strerror(failure.resolveError));
    else if (fd < 0)
        std::fprintf(stderr, "net_listen: %s\n", std::strerror(failure.systemError));
    return fd;
}

// The writable folder's push area as it is now, '/'-separated.
std::string pushArea() {
    std::string path = cocos2d::FileUtils::getInstance()->getWritablePath() + "debugruntime/";
    // Backslashes become '/' so the result matches the '/'-separated names joined to it, e.g.
    // "C:\w\debugruntime/" becomes "C:/w/debugruntime/".
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Written beneath the area through a new file renamed over the name, so a crash never leaves half
// a file and a link planted at the name is replaced, not written through.
void writeFileInfo(const std::string& area, const std::string& text) {
    const FolderBeneath folder(area, kFileInfoName, true);
    // When the folder cannot be opened, nothing is written and the save is dropped without a
    // message.
    if (folder.isOpen())
        replaceFile(folder, text);
}

std::string timeText(uint64_t time) {
    // 24 bytes hold the largest uint64_t, 20 digits, plus the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%" PRIu64, time);
    return text;
}

} // namespace

FileServer* FileServer::getInstance() {
    if (!instance)
        instance = new FileServer();
    return instance;
}

void FileServer::destroyInstance() {
    delete instance;
    instance = nullptr;
}

FileServer::FileServer() : _writePath(pushArea()) {}

FileServer::~FileServer() {
    // Threads are joined before any member goes away. The pending timed save is awaited, and the
    // save callback, which captures this, is unscheduled.
    stop();
    if (_saving.valid())
        _saving.wait();
    cocos2d::Director::getInstance()->getScheduler()->unschedule(kSaveKey, this);
}

bool FileServer::listen(int port) {
    // A second listen while listening fails and changes nothing.
    if (_listenFd >= 0)
        return false;
    const std::string& address = RuntimeConfigFile::getInstance()->getBindAddress();
    _listenFd = bindListener(address, port);
    if (_listenFd < 0)
        return false;
    // With port 0 the system picks the port; boundPort reads it back so getListenPort reports the
    // real one.
    _port = cocos2d::network::boundPort(_listenFd);
    cocos2d::log("Console: listening on  %s : %d", cocos2d::network::listenAddress(address).c_str(), _port);
    // Reset before the threads start, so a server stopped earlier can listen again.
    _stopping = false;
    _receiveThread = std::thread(&FileServer::receiveLoop, this);
    _writeThread = std::thread(&FileServer::writeLoop, this);
    _responseThread = std::thread(&FileServer::responseLoop, this);
    return true;
}

void FileServer::stop() {
    if (_listenFd < 0)
        return;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Set under the queue lock so a waiter checking its predicate under that lock cannot miss
        // the change before notify_all.
        _stopping = true;
    }
    _queueChanged.notify_all();
    // Shutting the sockets down wakes a thread blocked in accept, receive or send.
    ::shutdown(_listenFd, SHUT_RDWR);
    shutdownConnections();
    _receiveThread.join();
    _writeThread.join();
    _responseThread.join();
    ::close(_listenFd);
    _listenFd = -1;
    _port = 0;
    std::lock_guard<std::mutex> lock(_queueMutex);
    // Dropping the queued entries releases their shared connections, so those sockets close.
    _receivedParts.clear();
    _pendingReplies.clear();
    _queuedBytes = 0;
}

void FileServer::addConnection(const std::shared_ptr<Connection>& connection) {
    {
        std::lock_guard<std::mutex> lock(_connectionMutex);
        // Expired entries are pruned on each add, so the list holds only live connections.
        _connections.erase(std::remove_if(_connections.begin(), _connections.end(),
                                          [](const std::weak_ptr<Connection>& entry) { return entry.expired(); }),
                           _connections.end());
        _connections.push_back(connection);
    }
    // stop() may have shut the others down before this one was listed.
    if (_stopping)
        connection->shutdown();
}

void FileServer::shutdownConnections() {
    std::lock_guard<std::mutex> lock(_connectionMutex);
    for (const std::weak_ptr<Connection>& entry : _connections) {
        // lock() yields only connections still held by the reader or by a queued part or reply;
        // expired ones are skipped.
        if (const std::shared_ptr<Connection> connection = entry.lock())
            connection->shutdown();
    }
}

uint64_t FileServer::getQueuedBytes() {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _queuedBytes;
}

bool FileServer::waitForRoom(uint64_t count) {
    std::unique_lock<std::mutex> lock(_queueMutex);
    // With 10 MiB queued, an 8 MiB part waits (18 > 16 MiB); with nothing queued, even a 40 MiB
    // part passes. Stopping releases every waiter.
    const auto fits = [&] { return _stopping || _queuedBytes == 0 || _queuedBytes + count <= kMaxQueuedBytes; };
    if (!fits()) {
        cocos2d::log("FileServer: %llu bytes wait to be written; receiving waits for them",
                     static_cast<unsigned long long>(_queuedBytes));
        _queueChanged.wait(lock, fits);
    }
    return !_stopping;
}

void FileServer::wrote(const ReceivedPart& part) {
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Subtracts the size that receivePart added when it queued this part; writePart takes the
        // part by const reference, so the size is unchanged.
        _queuedBytes -= part.content.size();
    }
    _queueChanged.notify_all();
}

// Sleeps up to the given time, returning early (true) when the server stops.
bool FileServer::waitUntilStopped(int milliseconds) {
    std::unique_lock<std::mutex> lock(_queueMutex);
    // wait_for with a predicate returns that predicate, so true means stopped, not timed out.
    return _queueChanged.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return _stopping.load(); });
}

template <class Entry>
bool FileServer::takeNext(std::deque<Entry>& queue, Entry& out) {
    std::unique_lock<std::mutex> lock(_queueMutex);
    // The timed wait re-checks the stop flag every 500 ms even if a notification is missed.
    while (!_stopping && queue.empty())
        _queueChanged.wait_for(lock, std::chrono::milliseconds(500));
    // Entries still queued at stop are left for stop() to clear.
    if (_stopping)
        return false;
    out = std::move(queue.front());
    queue.pop_front();
    return true;
}

// Explicit instantiations for the two queues read by writeLoop and responseLoop.
template bool FileServer::takeNext(std::deque<ReceivedPart>&, ReceivedPart&);
template bool FileServer::takeNext(std::deque<PendingReply>&, PendingReply&);

void FileServer::loadFileInfo() {
    std::string text;
    const FolderBeneath folder(getWritePath(), kFileInfoName, false);
    // An unopened folder's error stands for the read's; readPlainFile may replace it with its own
    // error.
    int error = folder.isOpen() ? 0 : folder.error();
    if (folder.isOpen())
        readPlainFile(folder, FileInfoMap::kMaxBytes, text, error);
    FileInfoMap::LoadResult loaded;
    {
        std::lock_guard<std::mutex> lock(_fileInfoMutex);
        // Text that was never read is empty, which does not load and leaves the map empty.
        loaded = _fileInfo.load(text);
        // Clears the change flag so a freshly loaded map is not written back unchanged.
        _fileInfo.takeChanged();
    }
    // A map the tool stored that is too large, or could not be read whole, is kept for it: saving
    // the map of this run would lose it.
    _keepStoredFileInfo = error == EFBIG || error == EIO || loaded == FileInfoMap::LoadResult::TooLarge;
    // A missing file (ENOENT) and an empty file are not logged: no map stored yet is the normal
    // first run.
    if (_keepStoredFileInfo)
        cocos2d::log("FileServer: %s%s is not read (%s); the file-info map starts empty and is not saved, "
                     "leaving the file as it is",
                     getWritePath().c_str(), kFileInfoName, error != 0 ? std::strerror(error) : "past the map's bound");
    else if (error != 0 && error != ENOENT)
        cocos2d::log("FileServer: %s%s is not read (%s); the file-info map starts empty", getWritePath().c_str(),
                     kFileInfoName, std::strerror(error));
    else if (error == 0 && loaded != FileInfoMap::LoadResult::Loaded && !text.empty())
        cocos2d::log("FileServer: %s%s holds no file-info map; the map starts empty", getWritePath().c_str(),
                     kFileInfoName);
    cocos2d::Director::getInstance()->getScheduler()->schedule([this](float) { saveChangedFileInfo(); }, this, 5.0f,
                                                               false, kSaveKey);
}

// A save still writing is left to finish; what changed meanwhile is saved the next time.
void FileServer::saveChangedFileInfo() {
    // Nothing is started while an earlier save is still running; that save's completion is tested
    // without waiting.
    if (_keepStoredFileInfo ||
        (_saving.valid() && _saving.wait_for(std::chrono::seconds(0)) != std::future_status::ready))
        return;
    std::string text;
    {
        std::lock_guard<std::mutex> lock(_fileInfoMutex);
        if (!_fileInfo.takeChanged())
            return;
        // The text is built under the lock and written after it is released, so receiving is not
        // held up by the disk.
        text = _fileInfo.text();
    }
    // Writing the text out and flushing it to disk take a while: not on the main thread.
    _saving =
        std::async(std::launch::async, [area = getWritePath(), text = std::move(text)] { writeFileInfo(area, text); });
}

void FileServer::saveFileInfo() {
    if (_keepStoredFileInfo)
        return;
    // Writes on the calling thread whether or not the map changed.
    writeFileInfo(getWritePath(), getFileInfoText());
}

bool FileServer::hasRoomForFileTime(const std::string& path, uint64_t time) {
    std::lock_guard<std::mutex> lock(_fileInfoMutex);
    // Checked with the same decimal text set() stores, so the byte count matches: time 12345 is
    // counted as "12345", 5 bytes.
    return _fileInfo.fits(path, timeText(time));
}

bool FileServer::setFileTime(const std::string& path, uint64_t time) {
    std::lock_guard<std::mutex> lock(_fileInfoMutex);
    return _fileInfo.set(path, timeText(time));
}

bool FileServer::removeFileInfo(const std::string& path) {
    std::lock_guard<std::mutex> lock(_fileInfoMutex);
    return _fileInfo.remove(path);
}

std::string FileServer::getFileInfoText() {
    std::lock_guard<std::mutex> lock(_fileInfoMutex);
    return _fileInfo.text();
}

std::string FileServer::getTransferName() {
    // The write thread sets the name while other threads read it, so both sides take this lock.
    std::lock_guard<std::mutex> lock(_transferNameMutex);
    return _transferName;
}

void FileServer::setTransferName(const std::string& name) {
    std::lock_guard<std::mutex> lock(_transferNameMutex);
    _transferName = name;
}

bool FileServer::isSafeName(const std::string& name) {
    // Rejects empty, over-long and absolute names, and any name with a backslash or NUL.
    if (name.empty() || name.size() > kMaxPathLength || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // Each '/'-separated component is compared with "..": "a/../b" and "a/.." are refused, "a/..b"
    // passes. Using <= checks the component after the last '/', which is empty for "a/" and
    // passes.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void FileServer::addResponse(const std::shared_ptr<Connection>& connection, const std::string& path, int result,
                             int errorNumber) {
    // Codes 1 and 2 come from the receive thread and 3 and 4 from the write thread. The mark makes
    // that thread drop the path's later parts until a part with index 1 clears it.
    if (result == 1 || result == 2)
        _receiveSkipMark = path;
    else if (result == 3 || result == 4)
        _writeSkipMark = path;
    // The reply shares the connection, so its socket stays open until the answer is sent or
    // dropped.
    PendingReply reply{connection, runtime::FileSendComplete()};
    reply.message.set_file_path(path);
    reply.message.set_result(static_cast<runtime::FileSendComplete::RESULTTYPE>(result));
    reply.message.set_error_number(errorNumber);
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _pendingReplies.push_back(std::move(reply));
    }
    // Wakes the response thread waiting in takeNext.
    _queueChanged.notify_all();
}
