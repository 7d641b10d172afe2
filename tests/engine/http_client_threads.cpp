/*
 * Checks the client's threading rules: transfers finish in the background, and their results wait
 * until a Director frame delivers them on the main thread. Tests cover the request reference the
 * client holds only while in flight, many immediate and queued requests each delivered exactly
 * once with queued ones in send order, destroying the client mid-transfer or from inside a
 * callback, and sending a new request from a callback. waitForQueued separates finished from
 * delivered, so results can be left pending before any frame runs.
 */
#include "tests/engine/http_support.h"

#include <map>

using namespace httptest;

// calls is still 0 after the result is queued, so delivery happens only during frames; the
// recorded thread id matches this test's thread, the one stepping frames.
TEST_F(HttpClientTest, CallbackWaitsForTheNextFrameAndRunsOnTheMainThread) {
    Outcome outcome;
    HttpRequest* request = makeRequest(nginx().httpUrl("/hello.txt"), &outcome);
    HttpClient::getInstance()->sendImmediate(request);
    request->release();

    // The transfer is done and its result waits for a frame; without frames nothing is delivered.
    ASSERT_TRUE(testkit::FrameStepper::waitForQueued(1, std::chrono::seconds(15)));
    EXPECT_EQ(outcome.calls, 0);

    ASSERT_TRUE(stepUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    EXPECT_TRUE(outcome.succeed);
}

// A count of 2 while in flight is the caller's reference plus the client's; it drops back to 1
// after delivery, and the tag set before sending reaches the callback.
TEST_F(HttpClientTest, RequestIsRetainedOnlyWhileInFlight) {
    Outcome outcome;
    HttpRequest* request = makeRequest(nginx().httpUrl("/hello.txt"), &outcome);
    request->setTag("kept");
    HttpClient::getInstance()->sendImmediate(request);
    EXPECT_EQ(request->getReferenceCount(), 2u);
    ASSERT_TRUE(stepUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.tag, "kept");
    EXPECT_EQ(request->getReferenceCount(), 1u);
    request->release();
}

// 48 immediate and 16 queued HTTPS requests, /echo for even i and /hello.txt for odd; userData
// points into indexes, sized up front so the pointers stay valid, and each callback checks the tag
// against that index.
TEST_F(HttpClientTest, ManyConcurrentRequestsAreEachDeliveredOnce) {
    const int immediate = 48;
    const int queued = 16;
    std::map<std::string, int> calls;
    std::vector<std::string> queuedOrder;
    std::vector<int> indexes(immediate + queued);
    for (int i = 0; i < immediate + queued; ++i) {
        indexes[i] = i;
        auto* request = new HttpRequest();
        request->setUrl(nginx().httpsUrl(i % 2 ? "/hello.txt" : "/echo"));
        request->setRequestType(HttpRequest::Type::GET);
        request->setTag("r" + std::to_string(i));
        request->setUserData(&indexes[i]);
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            HttpRequest* sent = response->getHttpRequest();
            EXPECT_TRUE(response->isSucceed()) << response->getErrorBuffer();
            EXPECT_EQ("r" + std::to_string(*static_cast<int*>(sent->getUserData())), sent->getTag());
            ++calls[sent->getTag()];
            // Indexes 48 and up went through send; their delivery order must match their sending
            // order.
            if (*static_cast<int*>(sent->getUserData()) >= immediate)
                queuedOrder.push_back(sent->getTag());
        });
        if (i < immediate)
            HttpClient::getInstance()->sendImmediate(request);
        else
            HttpClient::getInstance()->send(request);
        request->release();
    }
    ASSERT_TRUE(stepUntil([&] { return calls.size() == size_t(immediate + queued); }));
    // Thirty extra frames give any duplicate delivery a chance to show up as a count above 1.
    testkit::FrameStepper().step(30);
    for (const auto& entry : calls)
        EXPECT_EQ(entry.second, 1) << entry.first;
    std::vector<std::string> expectedOrder;
    for (int i = immediate; i < immediate + queued; ++i)
        expectedOrder.push_back("r" + std::to_string(i));
    EXPECT_EQ(queuedOrder, expectedOrder);
}

// After 300 ms of frames the slow transfer is still running; destroying the client must return
// within 2 seconds, drop its reference to the request and deliver nothing afterwards.
TEST_F(HttpClientTest, DestroyingTheClientMidTransferIsPromptAndSilent) {
    Outcome outcome;
    HttpRequest* request = makeRequest(nginx().httpUrl("/slow.bin"), &outcome);
    HttpClient::getInstance()->sendImmediate(request);
    // A predicate that never holds turns stepUntil into stepping frames for a fixed time.
    stepUntil([] { return false; }, std::chrono::milliseconds(300));
    ASSERT_EQ(outcome.calls, 0);

    auto started = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(request->getReferenceCount(), 1u);

    stepUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(outcome.calls, 0);
    request->release();
}

// Each of the 8 callbacks destroys the client; once the first has, the 7 results still queued are
// dropped, so calls stays at 1.
TEST_F(HttpClientTest, CallbackMayDestroyTheClientWithResultsStillPending) {
    int calls = 0;
    for (int i = 0; i < 8; ++i) {
        auto* request = new HttpRequest();
        request->setUrl(nginx().httpUrl("/hello.txt"));
        request->setRequestType(HttpRequest::Type::GET);
        request->setResponseCallback([&calls](HttpClient*, HttpResponse*) {
            ++calls;
            HttpClient::destroyInstance();
        });
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
    }
    // Every transfer finishes before the first delivery, so results are pending behind it.
    ASSERT_TRUE(testkit::FrameStepper::waitForQueued(8, std::chrono::seconds(15)));
    ASSERT_TRUE(stepUntil([&] { return calls > 0; }));
    stepUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CallbackMaySendTheNextRequest) {
    Outcome second;
    Outcome first;
    HttpRequest* request = makeRequest(nginx().httpUrl("/hello.txt"), &first);
    std::string nextUrl = nginx().httpUrl("/echo");
    // This callback replaces the recording one set by makeRequest, so it counts first.calls
    // itself; it sends the follow-up through the client pointer it receives, and the echo "GET []
    // []" shows no body and no X-Zant header.
    request->setResponseCallback([&](HttpClient* client, HttpResponse*) {
        ++first.calls;
        HttpRequest* next = makeRequest(nextUrl, &second);
        client->sendImmediate(next);
        next->release();
    });
    HttpClient::getInstance()->send(request);
    request->release();
    ASSERT_TRUE(stepUntil([&] { return second.calls > 0; }));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.body, "GET [] []");
}
