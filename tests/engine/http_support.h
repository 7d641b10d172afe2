#pragma once

// Shared by the HttpClient tests: one nginx per test program with a few scripted locations,
// a request whose callback records what it saw, and frame stepping until it arrives.

#include "engine/network/HttpClient.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httptest {

using cocos2d::network::HttpClient;
using cocos2d::network::HttpRequest;
using cocos2d::network::HttpResponse;

const char* const kHello = "hello, world\n";

// Served besides the files: fixed statuses, a redirect, an echo of what the request carried,
// cookies, and a file sent slowly enough to still be in flight when a test acts.
const char* const kLocations = R"(
    absolute_redirect off;
    location = /broken { return 500 "broken\n"; }
    location = /old { return 302 /hello.txt; }
    location = /loop { return 302 /loop; }
    location = /echo { return 200 "$request_method [$content_length] [$http_x_zant]"; }
    location = /set-cookie { add_header Set-Cookie "zant=42; Path=/"; return 200 "set"; }
    location = /show-cookie { return 200 "[$http_cookie]"; }
    location = /slow.bin { limit_rate 2k; }
)";

// What a callback saw; filled on the thread the callback ran on.
struct Outcome {
    int calls = 0;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string header;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

inline std::string text(const std::vector<char>* bytes) {
    return std::string(bytes->begin(), bytes->end());
}

// Steps the Director's frames until done() holds; false when time ran out.
inline bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    return testkit::FrameStepper().stepUntil(done, timeout);
}

// A new request (one reference, the caller's) whose callback records into *outcome.
inline HttpRequest* makeRequest(const std::string& url, Outcome* outcome,
                                HttpRequest::Type type = HttpRequest::Type::GET) {
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(type);
    request->setResponseCallback([outcome](HttpClient*, HttpResponse* response) {
        ++outcome->calls;
        outcome->succeed = response->isSucceed();
        outcome->code = response->getResponseCode();
        outcome->body = text(response->getResponseData());
        outcome->header = text(response->getResponseHeader());
        outcome->error = response->getErrorBuffer();
        outcome->tag = response->getHttpRequest()->getTag();
        outcome->thread = std::this_thread::get_id();
    });
    return request;
}

// Sends one request and steps frames until its callback ran.
inline Outcome fetch(HttpRequest* request, Outcome& outcome) {
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
    EXPECT_TRUE(stepUntil([&] { return outcome.calls > 0; })) << "no response in time";
    return outcome;
}

inline Outcome fetch(const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET,
                     const std::vector<std::string>& headers = {}) {
    Outcome outcome;
    HttpRequest* request = makeRequest(url, &outcome, type);
    request->setHeaders(headers);
    return fetch(request, outcome);
}

// One nginx for the whole test program; each test starts with a fresh client.
class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new testkit::TempFolder("zant-http-root");
        root_->write("hello.txt", kHello);
        root_->write("slow.bin", std::string(256 * 1024, 'z'));
        nginx_ = new testkit::Nginx(root_->path(), kLocations);
    }
    static void TearDownTestSuite() {
        delete nginx_;
        delete root_;
        nginx_ = nullptr;
        root_ = nullptr;
    }
    void SetUp() override { testkit::TestCA::get().installBundle(); }
    // The client goes before anything else: its worker must not outlive what it reports to.
    void TearDown() override { HttpClient::destroyInstance(); }

    static testkit::Nginx& nginx() { return *nginx_; }
    static const testkit::TempFolder& root() { return *root_; }

private:
    static inline testkit::TempFolder* root_ = nullptr;
    static inline testkit::Nginx* nginx_ = nullptr;
};

} // namespace httptest
