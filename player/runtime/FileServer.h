#pragma once

// Receives files that a development tool pushes over one TCP connection and writes them under
// the push area (the writable folder + "debugruntime/"), which the runtime registry puts first
// in the search paths so pushed files override packaged ones. Each file comes as parts: the
// frame "RuntimeSend:", a 16-bit protocol number, a 16-bit header length, a
// runtime::FileSendProtos header and the part's content (plain or zlib). Answers go back as
// framed runtime::FileSendComplete messages. A file-info map (file path -> file time) is kept
// and saved as "fileinfo_debug.json" every 5 seconds.
//
// Three threads once listening: receive (reads parts), write (writes files) and response (sends
// answers). The peer is hostile: header, content and decompressed sizes are bounded before
// anything is allocated, a header must parse, names that are absolute or leave the push area
// are refused, folders and files are reached beneath the push area without following symbolic
// links (a planted link cannot carry a write or a new folder outside it), a file's first part is
// written to a new file renamed over the name (a hard link planted there is replaced, not written
// through), only plain files are ever opened (a named pipe cannot hold the write thread), and a
// connection that closes or sends a frame that cannot be read is dropped (the server then waits
// for the next connection). Received content waiting to be written is bounded as a whole: past
// kMaxQueuedBytes the receive thread stops reading until the write thread catches up (a larger
// single part waits until nothing else does). An answer the peer does not take within
// kReplyTimeoutMs ends its connection, and stop() shuts down every connection, so no peer can
// hold a thread.

#include "player/runtime/FileInfoMap.h"
#include "player/runtime/FileSendMessages.pb.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FileServer {
public:
    static constexpr uint64_t kMaxPartSize = 64ull << 20;
    static constexpr uint64_t kMaxPlainSize = 64ull << 20;
    static constexpr size_t kMaxPathLength = 900;
    static constexpr uint16_t kAnswerProtocol = 2;
    static constexpr uint64_t kMaxQueuedBytes = 16ull << 20;
    static constexpr int kReplyTimeoutMs = 5000;

    static FileServer* getInstance();
    static void destroyInstance();

    // The engine's writable folder + "debugruntime/", '/'-separated, ending in '/', as it was
    // when the server was made. It stays put when the writable folder changes later: the search
    // paths name this folder, so pushed files must keep landing where they are looked for.
    const std::string& getWritePath() const { return _writePath; }

    // Binds the port (0: a free one) on the config file's bind address, or 127.0.0.1 when it
    // has none, and starts the three threads.
    bool listen(int port);
    int getListenPort() const { return _port; }
    // Ends the threads (a blocked accept, receive or send is woken) and closes the sockets.
    void stop();
    // Bytes received and not yet written (the part being written included).
    uint64_t getQueuedBytes();

    // Reads the map (a file that is not a plain file is not read) and schedules its saving. A map
    // past the map's bounds, or one that could not be read whole, is left as it is: the map starts
    // empty and is not saved in this run.
    void loadFileInfo();
    void saveFileInfo();
    // False, changing nothing, when the map has no room for it.
    bool setFileTime(const std::string& path, uint64_t time);
    bool removeFileInfo(const std::string& path);
    // The file-info object's JSON text.
    std::string getFileInfoText();

    std::string getTransferName();
    void setTransferName(const std::string& name);

    // True for a relative '/'-separated name that stays inside the push area.
    static bool isSafeName(const std::string& name);

    struct Connection;
    void addResponse(const std::shared_ptr<Connection>& connection, const std::string& path, int result,
                     int errorNumber);

private:
    struct ReceivedPart {
        runtime::FileSendProtos header;
        std::string content;
        std::shared_ptr<Connection> connection;
    };
    struct PendingReply {
        std::shared_ptr<Connection> connection;
        runtime::FileSendComplete message;
    };

    FileServer();
    ~FileServer();

    void receiveLoop();
    void receiveParts(const std::shared_ptr<Connection>& connection);
    bool receivePart(const std::shared_ptr<Connection>& connection);
    void writeLoop();
    void writePart(const ReceivedPart& part);
    bool hasRoomForFileTime(const std::string& path, uint64_t time);
    void saveChangedFileInfo();
    void responseLoop();
    void sendReply(const PendingReply& reply);
    bool waitUntilStopped(int milliseconds);
    // Waits until count more bytes fit under kMaxQueuedBytes (or nothing waits: one part
    // alone may be larger); false once the server stops.
    bool waitForRoom(uint64_t count);
    void wrote(const ReceivedPart& part);
    void addConnection(const std::shared_ptr<Connection>& connection);
    void shutdownConnections();
    // Waits (looking again every 500 ms when idle) for the queue's front entry and moves it
    // out; false once the server stops.
    template <class Entry>
    bool takeNext(std::deque<Entry>& queue, Entry& out);

    const std::string _writePath;
    int _listenFd = -1;
    int _port = 0;
    std::thread _receiveThread;
    std::thread _writeThread;
    std::thread _responseThread;
    std::atomic<bool> _stopping{false};

    // Every connection still open: the one being read, and those that answers still wait for.
    std::mutex _connectionMutex;
    std::vector<std::weak_ptr<Connection>> _connections;

    std::mutex _queueMutex;
    std::condition_variable _queueChanged;
    std::deque<ReceivedPart> _receivedParts;
    std::deque<PendingReply> _pendingReplies;
    uint64_t _queuedBytes = 0;

    std::mutex _fileInfoMutex;
    FileInfoMap _fileInfo;
    std::future<void> _saving;        // the map being written to disk by the timed save
    bool _keepStoredFileInfo = false; // main thread

    std::mutex _transferNameMutex;
    std::string _transferName;

    std::string _receiveSkipMark; // receive thread only
    std::string _writeSkipMark;   // write thread only
};
