/*
 * Drives the HTTP client end to end against the shared nginx and, for misbehaving peers, a
 * FaultServer, checking what each response callback recorded in an Outcome. Most tests go through
 * fetch, which sends immediately and steps frames until the callback ran, then compare status,
 * body, headers and error text. The bound tests send and step by hand instead, so they can measure
 * bytes sent and count log lines. Tests that change client settings such as bounds, read timeout
 * or cookie jar rely on the fixture destroying the client afterwards, so each test starts from the
 * defaults.
 */
#include "tests/engine/http_support.h"

#include "tests/kit/FaultServer.h"
#include "tests/kit/LogCapture.h"

#include <algorithm>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace httptest;

namespace {

// A loopback port that nothing listens on (bound, then given back).
int closedPort() {
    // The zeroed sin_port asks the kernel for any free loopback port, getsockname reads which one
    // it chose, and closing gives it back; listen is never called, so nothing is waiting on that
    // port.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// True when part occurs anywhere in text; used for headers and errors whose full text varies.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// Content-Length 13 is the length of kHello, "hello, world\n"; rfind at position 0 checks that the
// header block begins with the status line, and calls of 1 checks that the callback ran once.
TEST_F(HttpClientTest, GetDeliversStatusHeadersAndBody) {
    Outcome got = fetch(nginx().httpUrl("/hello.txt"));
    EXPECT_EQ(got.calls, 1);
    EXPECT_TRUE(got.succeed);
    EXPECT_EQ(got.code, 200);
    EXPECT_EQ(got.body, kHello);
    EXPECT_EQ(got.error, "");
    EXPECT_EQ(got.header.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << got.header;
    EXPECT_TRUE(contains(got.header, "Content-Type: text/plain\r\n")) << got.header;
    EXPECT_TRUE(contains(got.header, "Content-Length: 13\r\n")) << got.header;
}

// nginx's own 404 page and the scripted /broken location; a non-2xx status counts as failure yet
// keeps its code and body, with an error naming the status.
TEST_F(HttpClientTest, ErrorStatusesFailWithTheirCodeAndBody) {
    struct Case {
        const char* path;
        long code;
        const char* bodyPart;
    };
    const Case cases[] = {
        {"/missing.txt", 404, "404 Not Found"},
        {"/broken", 500, "broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Outcome got = fetch(nginx().httpUrl(c.path));
        EXPECT_FALSE(got.succeed);
        EXPECT_EQ(got.code, c.code);
        EXPECT_TRUE(contains(got.body, c.bodyPart)) << got.body;
        EXPECT_EQ(got.error, "HTTP status " + std::to_string(c.code));
    }
}

// /old answers 302 to /hello.txt; the header block must hold only the final 200 answer, with no
// trace of the 302 status line.
TEST_F(HttpClientTest, RedirectIsFollowedAndOnlyTheFinalHeadersKept) {
    Outcome got = fetch(nginx().httpUrl("/old"));
    EXPECT_TRUE(got.succeed);
    EXPECT_EQ(got.code, 200);
    EXPECT_EQ(got.body, kHello);
    EXPECT_EQ(got.header.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << got.header;
    EXPECT_FALSE(contains(got.header, "302")) << got.header;
}

// /loop redirects to itself, so following never ends on its own; the client must stop, report once
// with the last status, 302, and an error mentioning redirects.
TEST_F(HttpClientTest, EndlessRedirectsFailCleanly) {
    Outcome got = fetch(nginx().httpUrl("/loop"));
    EXPECT_EQ(got.calls, 1);
    EXPECT_FALSE(got.succeed);
    EXPECT_EQ(got.code, 302);
    EXPECT_TRUE(contains(got.error, "redirect")) << got.error;
}

// Bytes 7 to 11 of "hello, world\n" are "world" (index 7 is the w after "hello, "), and the full
// length of 13 follows the slash in Content-Range.
TEST_F(HttpClientTest, RangeHeaderGetsPartialContent) {
    Outcome got = fetch(nginx().httpUrl("/hello.txt"), HttpRequest::Type::GET, {"Range: bytes=7-11"});
    EXPECT_TRUE(got.succeed);
    EXPECT_EQ(got.code, 206);
    EXPECT_EQ(got.body, "world");
    EXPECT_TRUE(contains(got.header, "Content-Range: bytes 7-11/13\r\n")) << got.header;
}

// /echo returns the method, the Content-Length and the X-Zant header, so "POST [9] [tea]" means
// the 9 bytes of "a=1&b=two" went out along with the custom header.
TEST_F(HttpClientTest, EachMethodSendsItsBodyAndHeaders) {
    struct Case {
        HttpRequest::Type type;
        const char* seen;
    };
    // GET and DELETE carry no body even when one is set.
    const Case cases[] = {
        {HttpRequest::Type::GET, "GET [] [tea]"},
        {HttpRequest::Type::POST, "POST [9] [tea]"},
        {HttpRequest::Type::PUT, "PUT [9] [tea]"},
        {HttpRequest::Type::DELETE, "DELETE [] [tea]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        Outcome outcome;
        // makeRequest instead of fetch(url), so the body and headers can be set before sending.
        HttpRequest* request = makeRequest(nginx().httpUrl("/echo"), &outcome, c.type);
        request->setRequestData("a=1&b=two", 9);
        request->setHeaders({"X-Zant: tea"});
        Outcome got = fetch(request, outcome);
        EXPECT_EQ(got.code, 200);
        EXPECT_EQ(got.body, c.seen);
    }
}

TEST_F(HttpClientTest, RequestsThatCannotBeMadeFailCleanly) {
    Outcome unknown;
    HttpRequest* request = makeRequest(nginx().httpUrl("/echo"), &unknown, HttpRequest::Type::UNKNOWN);
    Outcome got = fetch(request, unknown);
    EXPECT_FALSE(got.succeed);
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.error, "unknown request type");

    // A header value carrying \r\n fails the request with its own message instead of being sent.
    got = fetch(nginx().httpUrl("/echo"), HttpRequest::Type::GET, {"X-Zant: a\r\nX-Other: b"});
    EXPECT_FALSE(got.succeed);
    EXPECT_EQ(got.error, "request header holds a line break");

    // Only the failure and the missing status are fixed here; the error wording for this scheme is
    // left open.
    got = fetch("file:///etc/hostname");
    EXPECT_FALSE(got.succeed);
    EXPECT_EQ(got.code, 0);
    EXPECT_NE(got.error, "");
}

// A refused connection must fail with code 0, and the five-second bound shows it is reported
// promptly.
TEST_F(HttpClientTest, ClosedPortFailsWithoutStatus) {
    auto started = std::chrono::steady_clock::now();
    Outcome got = fetch("http://127.0.0.1:" + std::to_string(closedPort()) + "/hello.txt");
    EXPECT_EQ(got.calls, 1);
    EXPECT_FALSE(got.succeed);
    EXPECT_EQ(got.code, 0);
    EXPECT_NE(got.error, "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Two ways to exceed a per-request bound: nginx declares Content-Length 13 against a bound of 4,
// and the FaultServer streams without end against 1 << 20, 1 MiB. Both fail with an error naming
// the bound and keep at most that many body bytes.
TEST_F(HttpClientTest, BodiesBeyondTheirBoundFailWithoutBeingKept) {
    testkit::FaultServer faults;
    faults.route("/endless", testkit::FaultReply::endless());
    struct Row {
        const char* name;
        std::string url;
        size_t bound;
    };
    const Row rows[] = {
        {"declared length", nginx().httpUrl("/hello.txt"), 4},
        {"endless body", faults.url("/endless"), 1 << 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Outcome outcome;
        HttpRequest* request = makeRequest(row.url, &outcome);
        request->setMaxResponseSize(row.bound);
        const auto started = std::chrono::steady_clock::now();
        const Outcome got = fetch(request, outcome);
        EXPECT_FALSE(got.succeed);
        EXPECT_EQ(got.error, "response larger than " + std::to_string(row.bound) + " bytes");
        EXPECT_LE(got.body.size(), row.bound);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }
}

// A request that names no bound still has one, as do the headers of every request: a peer that
// never stops sending ends the transfer as one that got no answer, soon, without being kept.
TEST_F(HttpClientTest, EndlessResponsesStopAtTheDefaultBounds) {
    using Kind = testkit::FaultReply::Kind;
    // Both expected errors are built from the client's constants, so the test follows them if the
    // bounds change.
    const std::string bodyError =
        "response larger than " + std::to_string(HttpClient::kDefaultMaxResponseSize) + " bytes";
    const std::string headerError =
        "response headers larger than " + std::to_string(HttpClient::kMaxResponseHeaderSize) + " bytes";
    // error refers to one of the two strings above, which outlive every row, so rows name their
    // message without copying it.
    struct Row {
        const char* name;
        Kind kind;
        const std::string& error;
        size_t bound;
    };
    const Row rows[] = {
        {"body without a length", Kind::Endless, bodyError, HttpClient::kDefaultMaxResponseSize},
        {"chunked body", Kind::EndlessChunked, bodyError, HttpClient::kDefaultMaxResponseSize},
        {"header lines", Kind::EndlessHeaders, headerError, HttpClient::kMaxResponseHeaderSize},
        {"interim answers", Kind::EndlessInterim, headerError, HttpClient::kMaxResponseHeaderSize},
    };
    // What may be in flight in both sockets' buffers when the client stops reading.
    const long long kSocketSlack = 16ll << 20;
    // A fresh FaultServer and log capture for each row, so bytes sent and log lines count that row
    // alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testkit::FaultServer faults;
        faults.route("/endless", testkit::FaultReply::endless(row.kind));
        testkit::LogCapture log(true);
        Outcome outcome;
        HttpRequest* request = makeRequest(faults.url("/endless"), &outcome);
        // Sent by hand instead of through fetch, so the 20-second wait below replaces fetch's
        // 15-second default.
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
        // Well under a second on an idle machine; receiving the bound's worth of bytes takes
        // several under a sanitizer on a busy one. Without a bound it would not end before the
        // server's cap, a gigabyte later.
        ASSERT_TRUE(stepUntil([&] { return outcome.calls > 0; }, std::chrono::seconds(20))) << "not stopped";
        // The server may have pushed the bound plus 16 MiB of socket slack; more than that means
        // the client went on reading past its bound.
        EXPECT_LE(faults.endlessBytesSent(), static_cast<long long>(row.bound) + kSocketSlack);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.succeed);
        // A size failure reports code 0, like a transfer that got no answer, and keeps neither
        // body nor headers.
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.error, row.error);
        EXPECT_EQ(outcome.body, "");
        EXPECT_EQ(outcome.header, "");
        // The failure is logged exactly once.
        EXPECT_EQ(log.count("HttpClient: " + row.error + " - request failed"), 1u);
        // Two more frames show that no second callback follows the failure.
        testkit::FrameStepper().step(2);
        EXPECT_EQ(outcome.calls, 1);
    }
}

// Many peers at once get no more than one budget for every response in flight: each response
// that would pass it fails as one with no answer, logged once, whatever its own bound, and gives
// back what it held.
TEST_F(HttpClientTest, ResponsesInFlightShareOneBudget) {
    // Checks that the getter starts at the default constant before the test lowers the budget to 4
    // MiB (4u << 20).
    EXPECT_EQ(HttpClient::kMaxResponseBytesInFlight, HttpClient::getInstance()->getMaxResponseBytesInFlight());
    const size_t kBudget = 4u << 20;
    HttpClient::getInstance()->setMaxResponseBytesInFlight(kBudget);
    testkit::FaultServer faults;
    faults.route("/endless", testkit::FaultReply::endless());
    testkit::LogCapture log(true);
    const std::string error = "responses in flight larger than " + std::to_string(kBudget) + " bytes";
    // Three endless responses under a 4 MiB budget; each must end with the budget's error rather
    // than the per-response one.
    Outcome outcomes[3];
    for (Outcome& outcome : outcomes) {
        HttpRequest* request = makeRequest(faults.url("/endless"), &outcome);
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
    }
    ASSERT_TRUE(stepUntil([&] {
        for (const Outcome& outcome : outcomes)
            if (outcome.calls == 0)
                return false;
        return true;
    }));
    for (const Outcome& outcome : outcomes) {
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.succeed);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.error, error);
        EXPECT_EQ(outcome.body, "");
    }
    // One log line for each of the three responses.
    EXPECT_EQ(log.count("HttpClient: " + error + " - request failed"), 3u);

    // All given back: a request bound below the budget stops at its own bound.
    Outcome bounded;
    HttpRequest* request = makeRequest(faults.url("/endless"), &bounded);
    // 2 MiB is below the budget, so getting the per-response error shows the three failed
    // responses gave back their share; the last fetch shows ordinary responses still get through.
    request->setMaxResponseSize(kBudget / 2);
    EXPECT_EQ(fetch(request, bounded).error, "response larger than " + std::to_string(kBudget / 2) + " bytes");
    EXPECT_EQ(fetch(nginx().httpUrl("/hello.txt")).body, kHello);
}

// The budget pays for the bytes the responses hold, not for room they might grow into: as many
// responses of a declared length fit as their bytes allow: four of just under a quarter of it,
// the fifth failing.
TEST_F(HttpClientTest, TheBudgetCountsTheBytesResponsesHold) {
    // Budget 16 MiB and body 4 MiB - 64 KiB = 4,128,768 bytes: four bodies hold 16,515,072 bytes,
    // under 16,777,216, while a fifth would reach 20,643,840, so exactly one must fail.
    const size_t kBudget = 16u << 20;
    const size_t kBody = kBudget / 4 - (64u << 10);
    HttpClient::getInstance()->setMaxResponseBytesInFlight(kBudget);
    const std::string body(kBody, 'q');
    // Written into the nginx root, so /quarter.bin serves exactly kBody bytes with a declared
    // length.
    root().write("quarter.bin", body);
    testkit::LogCapture log(true);
    Outcome outcomes[5];
    for (Outcome& outcome : outcomes) {
        HttpRequest* request = makeRequest(nginx().httpUrl("/quarter.bin"), &outcome);
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
    }
    // All five are held together before the main thread takes any.
    ASSERT_TRUE(testkit::FrameStepper::waitForQueued(5, std::chrono::seconds(20)));
    // Frames are stepped only after all five are queued, so no delivery can free budget while any
    // response is still being received.
    ASSERT_TRUE(stepUntil([&] {
        return std::all_of(std::begin(outcomes), std::end(outcomes), [](const Outcome& o) { return o.calls > 0; });
    }));
    // A response counts as complete only if it succeeded with the whole body; the one failure must
    // log the budget error exactly once.
    const auto complete = std::count_if(std::begin(outcomes), std::end(outcomes),
                                        [&](const Outcome& o) { return o.succeed && o.body == body; });
    EXPECT_EQ(4, complete);
    EXPECT_EQ(
        log.count("HttpClient: responses in flight larger than " + std::to_string(kBudget) + " bytes - request failed"),
        1u);
}

TEST_F(HttpClientTest, ReadTimeoutEndsASlowTransfer) {
    // A one-second read timeout against /slow.bin, which nginx sends at 2k per second, so its 256
    // KiB would take over two minutes. Status 200 has already arrived, the error mentions timing
    // out ("imed out" matches either capital), and the elapsed time must lie between 0.9 and 5
    // seconds.
    HttpClient::getInstance()->setTimeoutForRead(1);
    auto started = std::chrono::steady_clock::now();
    Outcome got = fetch(nginx().httpUrl("/slow.bin"));
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(got.succeed);
    EXPECT_EQ(got.code, 200);
    EXPECT_TRUE(contains(got.error, "imed out")) << got.error;
    EXPECT_LT(got.body.size(), 256u * 1024u);
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::seconds(5));
}

// A cookie jar in a temporary folder; both requests go through the send queue, and the second must
// carry the cookie the first received.
TEST_F(HttpClientTest, CookiesAreSharedBetweenRequestsAndSaved) {
    testkit::TempFolder folder("zant-cookies");
    std::string jar = folder.path() + "cookies.txt";
    HttpClient::getInstance()->enableCookies(jar.c_str());

    Outcome set, show;
    HttpRequest* first = makeRequest(nginx().httpUrl("/set-cookie"), &set);
    HttpRequest* second = makeRequest(nginx().httpUrl("/show-cookie"), &show);
    HttpClient::getInstance()->send(first);
    HttpClient::getInstance()->send(second);
    first->release();
    second->release();
    ASSERT_TRUE(stepUntil([&] { return set.calls == 1 && show.calls == 1; }));
    EXPECT_EQ(show.body, "[zant=42]");
    // The jar file on disk holds the cookie as a name and a value separated by a tab.
    EXPECT_TRUE(contains(testkit::readFile(jar), "zant\t42"));
}

// This fresh client has no jar enabled, so the cookie set by the first answer is not sent back and
// the echo shows empty brackets.
TEST_F(HttpClientTest, WithoutCookiesEnabledNoneAreSent) {
    fetch(nginx().httpUrl("/set-cookie"));
    EXPECT_EQ(fetch(nginx().httpUrl("/show-cookie")).body, "[]");
}
