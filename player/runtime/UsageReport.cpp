#include "player/runtime/RuntimeEngine.h"

#include "engine/base/Version.h"
#include "player/runtime/HTTPRequest.h"
#include "player/settings/DeviceInfo.h"

#include <xxhash.h>

#include <cstdio>

namespace {

// The device's user id as a 32-bit xxHash digest in lower-case hexadecimal.
std::string clientId() {
    const std::string userId = DeviceInfo::getInstance()->getUserId();
    char text[9];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned int>(XXH32(userId.data(), userId.size(), 0)));
    return text;
}

} // namespace

// One analytics event per launch, when the report is switched on and has an endpoint; the
// answer is not looked at.
void RuntimeEngine::report_usage_event(const std::string& action) {
    if (!_usageReportEnabled || _usageReportEndpoint.empty())
        return;
    using cocos2d::extra::HTTPRequest;
    HTTPRequest* request = HTTPRequest::create(nullptr, _usageReportEndpoint.c_str(), HTTPRequest::kMethodPost);
    if (!request)
        return;
    const std::pair<const char*, std::string> values[] = {
        {"v", "1"},          {"tid", _usageReportTrackingId},   {"cid", clientId()}, {"t", "event"},
        {"an", "simulator"}, {"av", cocos2d::cocos2dVersion()}, {"ec", "win"},       {"ea", action},
    };
    for (const auto& value : values)
        request->addPOSTValue(value.first, value.second.c_str());
    request->start();
}
