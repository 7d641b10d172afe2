// The usage report: off by default; when on, one POST with the event's fields reaches the
// configured endpoint (a capturing server on 127.0.0.1 here).

#include "player/runtime/RuntimeEngine.h"

#include "engine/base/Version.h"
#include "player/settings/DeviceInfo.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/player/request_capture.h"

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <xxhash.h>

#include <cstdio>

namespace {

std::string escaped(const std::string& text) {
    char* escapedText = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    const std::string out = escapedText;
    curl_free(escapedText);
    return out;
}

TEST(UsageReport, OffByDefault) {
    playertest::RequestCapture capture;
    RuntimeEngine* engine = RuntimeEngine::getInstance();
    engine->setUsageReportSettings(capture.url("/collect"), "UA-1");
    engine->report_usage_event("lua");
    testkit::FrameStepper().step(30);
    EXPECT_TRUE(capture.requests().empty());
}

TEST(UsageReport, PostsTheEventWhenOn) {
    testkit::LogCapture log;
    playertest::RequestCapture capture;
    RuntimeEngine* engine = RuntimeEngine::getInstance();
    engine->setUsageReportSettings(capture.url("/collect"), "UA-TEST-1");
    engine->setUsageReportEnabled(true);
    engine->report_usage_event("ccs");
    ASSERT_TRUE(testkit::FrameStepper().stepUntil([&] { return !capture.requests().empty(); }));
    engine->setUsageReportEnabled(false);

    const std::string userId = DeviceInfo::getInstance()->getUserId();
    char clientId[9];
    std::snprintf(clientId, sizeof clientId, "%x", XXH32(userId.data(), userId.size(), 0));
    const std::string expected = "an=simulator&av=" + escaped(cocos2d::cocos2dVersion()) + "&cid=" + clientId +
                                 "&ea=ccs&ec=win&t=event&tid=UA-TEST-1&v=1&";
    EXPECT_EQ(capture.requests()[0].find("POST /collect HTTP/1.1\r\n"), 0u);
    EXPECT_EQ(capture.body(0), expected);
    // The request lets go of itself once its worker ends; give it the frames to do so.
    testkit::FrameStepper().stepUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_TRUE(log.assertions().empty());
}

} // namespace
