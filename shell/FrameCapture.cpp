#include "shell/FrameCapture.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Utils.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace cocos2d;

namespace {

const char* const kVariable = "ZANT_CAPTURE_AFTER_FRAMES";
const char* const kKey = "zant.frameCapture";
// The scheduler keys entries by target; this entry has no object of its own.
char captureTarget;

struct CaptureRequest {
    std::vector<unsigned long> frames; // ascending, no repeats
    std::string path;
};

// A positive decimal number, the whole text.
bool parseFrame(const std::string& text, unsigned long* frame) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value <= 0)
        return false;
    *frame = static_cast<unsigned long>(value);
    return true;
}

// "N:path" or "N,N,...:path", each N a positive number, and a path after the first ':'.
bool parseRequest(const std::string& value, CaptureRequest* out) {
    const size_t colon = value.find(':');
    if (colon == 0 || colon == std::string::npos || colon + 1 == value.size())
        return false;
    const std::string list = value.substr(0, colon);
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        unsigned long frame = 0;
        if (!parseFrame(list.substr(start, comma - start), &frame))
            return false;
        out->frames.push_back(frame);
        start = comma + 1;
    }
    std::sort(out->frames.begin(), out->frames.end());
    out->frames.erase(std::unique(out->frames.begin(), out->frames.end()), out->frames.end());
    out->path = value.substr(colon + 1);
    return true;
}

// One frame goes to the path as given; of several, each goes to the path with "-N" before its
// extension ("shot.png" -> "shot-30.png").
std::string pathOfFrame(const CaptureRequest& request, unsigned long frame) {
    if (request.frames.size() == 1)
        return request.path;
    const size_t slash = request.path.rfind('/');
    size_t dot = request.path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = request.path.size();
    return request.path.substr(0, dot) + "-" + std::to_string(frame) + request.path.substr(dot);
}

void capture(unsigned long frame, const std::string& path) {
    utils::captureScreen(
        [frame](bool succeeded, const std::string& file) {
            if (succeeded)
                log("zant-client: frame %lu written to %s", frame, file.c_str());
            else
                log("zant-client: frame %lu not written to %s", frame, file.c_str());
        },
        path);
}

// The program changes into the game folder before it runs; the path keeps meaning what it meant
// where the program was started.
std::string absolutePath(const std::string& path) {
    if (path.front() == '/')
        return path;
    char* folder = getcwd(nullptr, 0);
    const std::string absolute = folder ? std::string(folder) + "/" + path : path;
    std::free(folder);
    return absolute;
}

} // namespace

void scheduleFrameCaptureFromEnvironment() {
    const char* value = std::getenv(kVariable);
    if (!value || !*value)
        return;
    CaptureRequest request;
    if (!parseRequest(value, &request)) {
        log("zant-client: ignored %s=%s (expected N:path or N,N,...:path with each N a positive number)", kVariable,
            value);
        return;
    }
    request.path = absolutePath(request.path);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    auto framesSeen = std::make_shared<unsigned long>(0);
    auto next = std::make_shared<size_t>(0);
    // The scheduler steps once per frame, before the frame is drawn, so the capture asked for in
    // step N writes the frame that step N draws.
    scheduler->schedule(
        [scheduler, framesSeen, next, request](float) {
            const unsigned long frame = ++*framesSeen;
            if (frame != request.frames[*next])
                return;
            capture(frame, pathOfFrame(request, frame));
            if (++*next == request.frames.size())
                scheduler->unschedule(kKey, &captureTarget);
        },
        &captureTarget, 0.0f, CC_REPEAT_FOREVER, 0.0f, false, kKey);
}
