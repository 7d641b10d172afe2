#pragma once

// Lets a development tool drive the running player through the engine console's command
// "sendrequest": its argument is a JSON request ({"cmd": ..., "seq": ...}) and the answer is a
// JSON reply framed as 0x01, the decimal byte length, ':' and the text. The console calls the
// command on its own thread; the request is handled and answered on the main thread.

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

    // Console thread: keeps its own descriptor of the socket (the console may close its one
    // first) and posts the request to the main thread.
    void onSendRequest(int fd, const std::string& args);
    // Main thread: answers the request on the socket, then closes the descriptor.
    void handleRequest(const std::string& text, int fd);

    // The reply for a request, or false when it gets none (not an object, no "cmd" text).
    bool makeReply(const std::string& text, rapidjson::Document& reply);

private:
    ConsoleCommand() = default;

    FileServer* _fileServer = nullptr;
};
