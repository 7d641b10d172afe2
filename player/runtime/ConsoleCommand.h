#pragma once

// Lets a development tool drive the running player through the engine console's command
// "sendrequest": its argument is a JSON request ({"cmd": ..., "seq": ...}) and the answer is a
// JSON reply framed as 0x01, the decimal byte length, ':' and the text. The console calls the
// command on its own thread; the request is handled on the main thread, which hands the reply
// to the console's outbox for the client, so a client that does not read never holds up a frame.

#include "engine/base/Console.h"

#include <rapidjson/document.h>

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
    // Main thread: hands the reply to the console for the session.
    void handleRequest(const std::string& text, cocos2d::Console::SessionId session);

    // The reply for a request, or false when it gets none (not an object, no "cmd" text).
    bool makeReply(const std::string& text, rapidjson::Document& reply);

private:
    ConsoleCommand() = default;

    FileServer* _fileServer = nullptr;
};
