#include "shell/FrameCapture.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Utils.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace cocos2d;

namespace {

const char* const kVariable = "ZANT_CAPTURE_AFTER_FRAMES";
const char* const kKey = "zant.frameCapture";
// The scheduler keys entries by target; this entry has no object of its own.
char captureTarget;

struct CaptureRequest {
    unsigned long frame = 0;
    std::string path;
};

// "N:path" with N a positive number and a path after the first ':'.
bool parseRequest(const std::string& value, CaptureRequest* out) {
    const size_t colon = value.find(':');
    if (colon == 0 || colon == std::string::npos || colon + 1 == value.size())
        return false;
    const std::string number = value.substr(0, colon);
    char* end = nullptr;
    const long long frame = std::strtoll(number.c_str(), &end, 10);
    if (*end != '\0' || frame <= 0)
        return false;
    out->frame = static_cast<unsigned long>(frame);
    out->path = value.substr(colon + 1);
    return true;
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
        log("zant-client: ignored %s=%s (expected N:path with N a positive number)", kVariable, value);
        return;
    }
    request.path = absolutePath(request.path);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    auto framesSeen = std::make_shared<unsigned long>(0);
    // The scheduler steps once per frame, before the frame is drawn, so the capture asked for in
    // step N writes the frame that step N draws.
    scheduler->schedule(
        [scheduler, framesSeen, request](float) {
            if (++*framesSeen < request.frame)
                return;
            scheduler->unschedule(kKey, &captureTarget);
            const unsigned long frame = request.frame;
            utils::captureScreen(
                [frame](bool succeeded, const std::string& file) {
                    if (succeeded)
                        log("zant-client: frame %lu written to %s", frame, file.c_str());
                    else
                        log("zant-client: frame %lu not written to %s", frame, file.c_str());
                },
                request.path);
        },
        &captureTarget, 0.0f, CC_REPEAT_FOREVER, 0.0f, false, kKey);
}
