// HTTPRequest against local peers: nginx over HTTP and HTTPS, a capturing server for what was
// posted, and the fault server for stalls. The worker threads run for real; results arrive on
// the stepped main thread.

#include "player/runtime/HTTPRequest.h"

#include "engine/network/HttpClient.h"
#include "tests/kit/FaultServer.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"
#include "tests/player/loopback_client.h"
#include "tests/player/request_capture.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <chrono>
#include <memory>

namespace {

using cocos2d::extra::HTTPRequest;
using cocos2d::extra::HttpRequestListener;

// Each location answers with a body built from the request, so a test compares one string. /echo
// puts the method, the X-Zant header and the Accept-Encoding header in brackets. /show-cookie
// echoes the Cookie header. /set-cookie hands out zant=42.
const char* const kLocations = R"(
    location = /echo { return 200 "$request_method [$http_x_zant] [$http_accept_encoding]"; }
    location = /set-cookie { add_header Set-Cookie "zant=42; Path=/"; return 200 "set"; }
    location = /show-cookie { return 200 "[$http_cookie]"; }
)";

// Counts listener calls so a test can check there was exactly one, and keeps the body or error
// code of the last call. Tests reset it between runs by assigning a fresh Recorder().
struct Recorder : HttpRequestListener {
    void onFinished(HTTPRequest* request) override {
        ++finished;
        body = request->getResponseString();
    }
    void onFailed(HTTPRequest* request) override {
        ++failed;
        errorCode = request->getErrorCode();
    }
    int finished = 0;
    int failed = 0;
    int errorCode = 0;
    std::string body;
};

class HttpRequestTest : public ::testing::Test {
protected:
    // One folder and one nginx serve the whole suite. hello.txt is written before nginx starts on
    // that folder.
    static void SetUpTestSuite() {
        root = new testkit::TempFolder("zant-httprequest");
        root->write("hello.txt", "hello, world\n");
        nginx = new testkit::Nginx(root->path(), kLocations);
    }
    static void TearDownTestSuite() {
        // nginx is stopped before the folder it serves is removed.
        delete nginx;
        delete root;
    }
    // Resets the director so work scheduled in one test does not run in the next.
    void TearDown() override { testkit::FrameStepper::resetDirector(); }

    // Starts the request (kept alive by the test) and steps until a listener call or the time.
    HTTPRequest* run(const std::string& url, const std::function<void(HTTPRequest*)>& setUp = nullptr,
                     int method = HTTPRequest::kMethodGet) {
        // The extra retain keeps the request readable after its own reference from start() is
        // gone. kept gives that reference back when the next run or the test ends.
        HTTPRequest* request = HTTPRequest::create(&recorder, url.c_str(), method);
        request->retain();
        kept.reset(request, [](HTTPRequest* r) { r->release(); });
        // Setters run before start(), because once the request is not idle they are refused, as
        // CallerErrorsAreReported shows for addPOSTValue.
        if (setUp)
            setUp(request);
        EXPECT_TRUE(request->start());
        // Results arrive only on the stepped main thread, so frames are stepped. After 15 s the
        // request is returned anyway, and the test's own expectations fail.
        EXPECT_TRUE(testkit::FrameStepper().stepUntil([&] { return recorder.finished + recorder.failed > 0; },
                                                      std::chrono::seconds(15)));
        return request;
    }

    // A request held by the test (which releases it) to a peer that sends its headers and then
    // nothing; null when it does not start.
    HTTPRequest* startStalled(testkit::FaultServer& faults) {
        // The route sends headers announcing the 10-byte body "never sent" and then stays silent.
        faults.route("/stall", testkit::FaultReply::headersThenStall("never sent"));
        HTTPRequest* request = HTTPRequest::create(&recorder, faults.url("/stall").c_str());
        request->retain();
        if (request->start())
            return request;
        // A request that did not start drops the test's retain, so nothing is left held.
        request->release();
        return nullptr;
    }

    // The start's reference goes once the worker has ended.
    void expectReleasedByItself(HTTPRequest* request) {
        // A count of 1 means only the test's retain is left, so the worker has ended and given
        // back start()'s reference.
        EXPECT_TRUE(testkit::FrameStepper().stepUntil([&] { return request->getReferenceCount() == 1; }));
    }

    static testkit::TempFolder* root;
    static testkit::Nginx* nginx;
    testkit::LogCapture log;
    Recorder recorder;
    std::shared_ptr<HTTPRequest> kept;
};

testkit::TempFolder* HttpRequestTest::root = nullptr;
testkit::Nginx* HttpRequestTest::nginx = nullptr;

TEST_F(HttpRequestTest, GetDeliversBodyStatusAndHeaders) {
    HTTPRequest* request = run(nginx->httpUrl("/hello.txt"));
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_EQ(recorder.failed, 0);
    EXPECT_EQ(request->getState(), HTTPRequest::kStateCompleted);
    EXPECT_EQ(request->getResponseStatusCode(), 200);
    EXPECT_EQ(recorder.body, "hello, world\n");
    // "hello, world" is 12 bytes; with the newline it is 13.
    EXPECT_EQ(request->getResponseDataLength(), 13);
    ASSERT_FALSE(request->getResponseHeaders().empty());
    EXPECT_EQ(request->getResponseHeaders()[0], "HTTP/1.1 200 OK\r\n");
    EXPECT_EQ(request->getResponseHeadersString().find("HTTP/1.1 200 OK\r\n"), 0u);
    // The test takes ownership of the returned buffer and reads it as a terminated C string.
    std::unique_ptr<unsigned char[]> data(request->getResponseData());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get())), "hello, world\n");
    testkit::TempFolder out("zant-httprequest-out");
    // The return value is the number of bytes written, 13 here.
    EXPECT_EQ(request->saveResponseData((out.path() + "saved.txt").c_str()), 13u);
    EXPECT_EQ(testkit::readFile(out.path() + "saved.txt"), "hello, world\n");
    expectReleasedByItself(request);
    EXPECT_TRUE(log.assertions().empty());
}

// Verification is always on: the test CA is trusted only when it is the client's bundle.
TEST_F(HttpRequestTest, HttpsVerifiesAgainstTheClientsBundle) {
    cocos2d::network::HttpClient* client = cocos2d::network::HttpClient::getInstance();
    // The bundle is set on the shared HttpClient, which HTTPRequest's verification uses.
    client->setSSLVerification(testkit::TestCA::get().caCert);
    run(nginx->httpsUrl("/hello.txt"));
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_EQ(recorder.body, "hello, world\n");

    recorder = Recorder();
    client->setSSLVerification(testkit::TestCA::get().wrongCaCert);
    run(nginx->httpsUrl("/hello.txt"));
    EXPECT_EQ(recorder.failed, 1);
    EXPECT_EQ(recorder.errorCode, CURLE_PEER_FAILED_VERIFICATION);
    // Set back on the singleton so the wrong bundle does not reach later tests.
    client->setSSLVerification("");
}

TEST_F(HttpRequestTest, HeadersAndAcceptEncodingAreSent) {
    struct Case {
        int encoding;
        const char* body;
    };
    for (const Case& entry :
         {Case{HTTPRequest::kAcceptEncodingGzip, "GET [abc] [gzip]"},
          Case{HTTPRequest::kAcceptEncodingDeflate, "GET [abc] [deflate]"}, Case{7, "GET [abc] [identity]"}}) {
        recorder = Recorder();
        run(nginx->httpUrl("/echo"), [&](HTTPRequest* request) {
            request->addRequestHeader("X-Zant: abc");
            request->setAcceptEncoding(entry.encoding);
        });
        EXPECT_EQ(recorder.body, entry.body);
    }
}

TEST_F(HttpRequestTest, CookiesGoOutAndComeBack) {
    run(nginx->httpUrl("/show-cookie"), [](HTTPRequest* request) { request->setRequestCookies("a=1; b=2"); });
    EXPECT_EQ(recorder.body, "[a=1; b=2]");
    recorder = Recorder();
    HTTPRequest* request = run(nginx->httpUrl("/set-cookie"));
    const std::string cookies = request->getResponseCookies();
    // The cookies come back as tab-separated cookie-file lines, so name, tab, value and newline
    // mark the cookie nginx set.
    EXPECT_NE(cookies.find("\tzant\t42\n"), std::string::npos) << cookies;
}

TEST_F(HttpRequestTest, PostValuesAreSentInKeyOrderAndEscaped) {
    playertest::RequestCapture capture;
    run(
        capture.url("/post"),
        [](HTTPRequest* request) {
            // Values are added out of key order, yet the expected body is sorted a, b, c. The
            // space becomes %20, & becomes %26, a null value gives an empty "c=", and every pair,
            // the last included, ends with '&'.
            request->addPOSTValue("b", "x y&z");
            request->addPOSTValue("a", "1");
            request->addPOSTValue("c", nullptr);
        },
        HTTPRequest::kMethodPost);
    EXPECT_EQ(recorder.body, "ok");
    ASSERT_EQ(capture.requests().size(), 1u);
    EXPECT_EQ(capture.requests()[0].find("POST /post HTTP/1.1\r\n"), 0u);
    EXPECT_NE(capture.requests()[0].find("User-Agent: libcurl\r\n"), std::string::npos);
    EXPECT_EQ(capture.body(0), "a=1&b=x%20y%26z&c=&");
}

TEST_F(HttpRequestTest, PostDataAndFormsAreSent) {
    playertest::RequestCapture capture;
    // The capture server keeps every request of the test in order, so this one is body(0) and the
    // form below is body(1).
    run(capture.url("/data"), [](HTTPRequest* request) { request->setPOSTData("raw body"); });
    EXPECT_EQ(capture.body(0), "raw body");

    recorder = Recorder();
    testkit::TempFolder files("zant-httprequest-form");
    const std::string upload = files.write("upload.txt", "file contents");
    run(capture.url("/form"), [&](HTTPRequest* request) {
        request->addFormContents("field", "value");
        request->addFormFile("file", upload.c_str(), "text/plain");
    });
    const std::string body = capture.body(1);
    // The multipart body is checked for the field's part and for the file's part, including its
    // filename and content type.
    EXPECT_NE(body.find("name=\"field\"\r\n\r\nvalue\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("name=\"file\"; filename=\"upload.txt\"\r\nContent-Type: text/plain\r\n\r\nfile contents"),
              std::string::npos)
        << body;
}

// A peer that sends headers and then nothing: the time-out ends the request as failed.
TEST_F(HttpRequestTest, AStallEndsAtTheTimeout) {
    testkit::FaultServer faults;
    faults.route("/stall", testkit::FaultReply::headersThenStall("never sent"));
    const auto start = std::chrono::steady_clock::now();
    // With a one-unit timeout the request fails well inside the 5 s bound. That bound in turn sits
    // below run's 15 s wait.
    HTTPRequest* request = run(faults.url("/stall"), [](HTTPRequest* r) { r->setTimeout(1); });
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(recorder.failed, 1);
    EXPECT_EQ(recorder.finished, 0);
    EXPECT_EQ(recorder.errorCode, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(request->getState(), HTTPRequest::kStateFailed);
    EXPECT_FALSE(request->getErrorMessage().empty());
    EXPECT_LT(took, std::chrono::seconds(5));
    expectReleasedByItself(request);
}

// The header lines are readable as they arrive: here the body never comes.
TEST_F(HttpRequestTest, HeadersReceivedSoFarWhileInProgress) {
    testkit::FaultServer faults;
    HTTPRequest* request = startStalled(faults);
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(testkit::FrameStepper().stepUntil(
        [&] { return request->getResponseHeadersString().find("\r\n\r\n") != std::string::npos; }));
    EXPECT_EQ(request->getState(), HTTPRequest::kStateInProgress);
    const std::string headers = request->getResponseHeadersString();
    EXPECT_EQ(headers.find("HTTP/1.1 200 "), 0u) << headers;
    EXPECT_NE(headers.find("Content-Length: 10\r\n"), std::string::npos) << headers;
    EXPECT_TRUE(log.assertions().empty());
    // The stalled request is cancelled, and the test waits for the worker's reference to go before
    // releasing its own.
    request->cancel();
    EXPECT_TRUE(
        testkit::FrameStepper().stepUntil([&] { return request->getReferenceCount() == 1; }, std::chrono::seconds(5)));
    request->release();
}

TEST_F(HttpRequestTest, AnUnreachablePeerFailsOnce) {
    // freePort gives a port that nothing listens on, so connecting is refused.
    run("http://127.0.0.1:" + std::to_string(playertest::freePort()) + "/");
    // Ten more frames give time for a second, late failure call to show up, which the count of 1
    // rules out.
    testkit::FrameStepper().step(10);
    EXPECT_EQ(recorder.failed, 1);
    EXPECT_EQ(recorder.errorCode, CURLE_COULDNT_CONNECT);
}

// Cancelling while the worker waits on a stalled peer: no listener call, the transfer is
// abandoned at the next progress report and the request lets go of itself.
TEST_F(HttpRequestTest, CancelSilencesTheListener) {
    testkit::FaultServer faults;
    HTTPRequest* request = startStalled(faults);
    ASSERT_NE(request, nullptr);
    // Waiting until the fault server has seen the request makes the cancel land while the worker
    // is inside the transfer.
    testkit::FrameStepper().stepUntil([&] { return faults.requests().size() == 1; });
    request->cancel();
    // cancel() clears the listener at once, before the worker has noticed.
    EXPECT_EQ(request->getListener(), nullptr);
    EXPECT_TRUE(
        testkit::FrameStepper().stepUntil([&] { return request->getReferenceCount() == 1; }, std::chrono::seconds(5)));
    EXPECT_EQ(request->getState(), HTTPRequest::kStateCancelled);
    EXPECT_EQ(recorder.finished + recorder.failed, 0);
    request->release();
}

TEST_F(HttpRequestTest, CallerErrorsAreReported) {
    HTTPRequest* request = HTTPRequest::create(&recorder, nginx->httpUrl("/hello.txt").c_str());
    request->retain();
    request->getResponseString();
    request->setRequestUrl(nullptr);
    // The first start succeeds; only the second is refused, so one "start()" line is expected.
    request->start();
    request->start();
    // The request is running by now, so adding a value is refused as not idle.
    request->addPOSTValue("k", "v");
    const std::vector<std::string> expected = {
        "HTTPRequest::getResponseString() - request not completed",
        "HTTPRequest::setRequestUrl() - invalid url",
        "HTTPRequest::start() - request not idle",
        "HTTPRequest::addPOSTValue() - request not idle",
    };
    EXPECT_EQ(log.assertions(), expected);
    // Stops the transfer the first start began, so the test's release below is the last one.
    request->cancel();
    EXPECT_TRUE(testkit::FrameStepper().stepUntil([&] { return request->getReferenceCount() == 1; }));
    request->release();
    // A null URL makes create return null, so there is nothing to release.
    EXPECT_EQ(HTTPRequest::create(&recorder, nullptr), nullptr);
}

} // namespace
