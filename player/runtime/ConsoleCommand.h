#pragma once

// Lets a development tool drive the running player through the engine console's command
// "sendrequest": its argument is a JSON request ({"cmd": ..., "seq": ...}) and the answer is a
// JSON reply framed as 0x01, the decimal byte length, ':' and the text. The console calls the
// command on its own thread; the request is handled on the main thread, which hands the reply
// to the console's outbox for the client, so a client that does not read never holds up a frame.
// Requests are answered in the order they came; one that takes long (a removal of many names)
// is worked on a slice a frame, and those after it wait for it. A reply is handed to the console
// once the client's outbox has room for it, so a client that reads gets every reply however many
// it asked for at once, and only one that stops reading is disconnected.

#include "engine/base/Console.h"

#include "player/runtime/FileInfoMap.h"
#include "player/runtime/RuntimeCommands.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class FileServer;

class ConsoleCommand {
public:
    static ConsoleCommand* getInstance();
    // Stops the engine console and deletes the instance.
    static void destroyInstance();

    // Adds the command to the engine console, starts the console on the config file's console
    // port and the file-push server on its upload port, and loads the file-info map.
    void init();

    // Console thread: posts the request, with the client's session, to the main thread.
    void onSendRequest(int fd, const std::string& args);
    // Main thread: answers the request (when nothing waits before it, and as far as a frame's
    // share of work goes), handing the reply to the console for the session.
    void handleRequest(const std::string& text, cocos2d::Console::SessionId session);

    // Work on waiting requests in one frame, at most (one name of a removal is always done).
    static constexpr std::chrono::milliseconds kWorkPerFrame{10};
    // The replies that may wait for a client: one of the whole file-info map with the longest
    // request a line carries. A longer one (a "seq" of numbers written longer than they were
    // read) waits until nothing else does.
    static constexpr size_t kReplyRoom = FileInfoMap::kMaxBytes + cocos2d::Console::kMaxLineLength + 4096;
    // A client that takes nothing of what waits for it for this long, while its next reply waits
    // for room, is disconnected: it holds up the requests after its own.
    static constexpr std::chrono::seconds kReadTimeout{5};

private:
    struct Waiting {
        std::unique_ptr<RuntimeRequest> request;
        cocos2d::Console::SessionId session = 0;
        std::string frame; // once the reply is complete
        // While the frame waits for room: the least the client had waiting, and since when.
        size_t leastWaiting = SIZE_MAX;
        std::chrono::steady_clock::time_point leastSince{};
    };

    ConsoleCommand() = default;
    // Main thread: works on the waiting requests, oldest first, for a frame's share; what is left
    // goes on in the next frame.
    void answerWaiting();
    // False while the reply waits for room; true once it may be handed to the console, or once
    // the client is disconnected (the frame is then dropped).
    static bool takeFrameOn(cocos2d::Console* console, Waiting& waiting);
    void answerNextFrame();

    FileServer* _fileServer = nullptr;
    std::deque<Waiting> _waiting;
};
