#pragma once

// The console requests a development tool can send, by their exact command text. Each adds its
// "body" and "code" to the reply (after "cmd" and "seq"); an unknown command adds nothing. Most
// are answered at once; "remove" goes through its names a few at a time, so that a long list is
// spread over frames instead of holding one.

#include <rapidjson/document.h>

#include <chrono>
#include <memory>
#include <string>

// One request and its reply. Main thread.
class RuntimeRequest {
public:
    using Clock = std::chrono::steady_clock;
    struct Outcome;

    RuntimeRequest();
    ~RuntimeRequest();
    RuntimeRequest(const RuntimeRequest&) = delete;
    RuntimeRequest& operator=(const RuntimeRequest&) = delete;

    // Reads the request; false when it gets no reply (not an object, no "cmd" text).
    bool parse(const std::string& text);
    // Works on the command until its reply is complete (true) or the deadline has passed (false:
    // call again later).
    bool proceed(Clock::time_point deadline);
    // The complete reply's compact JSON text.
    std::string replyText() const;

private:
    rapidjson::Document _request;
    std::string _command;
    bool _started = false;
    rapidjson::Document _reply;
    // A body given as JSON text, written at its member's place.
    std::string _bodyText;
    rapidjson::SizeType _bodyPosition = 0;
    std::unique_ptr<Outcome> _outcome; // until the reply is complete
};
