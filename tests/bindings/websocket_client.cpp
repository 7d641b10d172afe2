// The engine's WebSocket client against a real echo server on 127.0.0.1 (plain and TLS).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/network/WebSocket.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/WebSocketEchoServer.h"

using cocos2d::network::WebSocket;
using testkit::WebSocketEchoServer;

namespace {

const std::chrono::seconds kWait(10);

std::string hex(const char* bytes, ssize_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (ssize_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// Writes down every delegate call, in order, as short texts.
class Recorder : public WebSocket::Delegate {
public:
    void onOpen(WebSocket* ws) override { events.push_back("open"); }
    void onMessage(WebSocket* ws, const WebSocket::Data& data) override {
        events.push_back(data.isBinary ? "binary:" + hex(data.bytes, data.len)
                                       : "text:" + std::string(data.bytes, static_cast<size_t>(data.len)));
    }
    void onClose(WebSocket* ws) override { events.push_back("close"); }
    void onError(WebSocket* ws, const WebSocket::ErrorCode& error) override {
        events.push_back("error:" + std::to_string(static_cast<int>(error)));
    }

    bool has(const std::string& event) const {
        for (const std::string& seen : events)
            if (seen == event)
                return true;
        return false;
    }

    std::vector<std::string> events;
};

const std::string kConnectionFailure =
    "error:" + std::to_string(static_cast<int>(WebSocket::ErrorCode::CONNECTION_FAILURE));

class WebSocketClient : public ::testing::Test {
protected:
    void SetUp() override { testkit::FrameStepper::resetDirector(); }

    bool waitFor(const std::string& event) {
        return frames.stepUntil([&] { return recorder.has(event); }, kWait);
    }

    // Opens `socket` on `url` and waits for the open.
    void open(WebSocket& socket, const std::string& url, const std::vector<std::string>* protocols = nullptr,
              const std::string& caFile = "") {
        ASSERT_TRUE(socket.init(recorder, url, protocols, caFile));
        EXPECT_EQ(WebSocket::State::CONNECTING, socket.getReadyState());
        ASSERT_TRUE(waitFor("open")) << testing::PrintToString(recorder.events);
        EXPECT_EQ(WebSocket::State::OPEN, socket.getReadyState());
    }

    Recorder recorder;
    testkit::FrameStepper frames;
};

TEST_F(WebSocketClient, EchoesTextAndBinaryThenClosesCleanly) {
    WebSocketEchoServer server;
    WebSocket socket;
    open(socket, server.url());
    socket.send("hello");
    const unsigned char bytes[] = {0x00, 0xff, 0x41};
    socket.send(bytes, sizeof(bytes));
    ASSERT_TRUE(waitFor("binary:00ff41")) << testing::PrintToString(recorder.events);
    socket.close();
    EXPECT_EQ(WebSocket::State::CLOSING, socket.getReadyState());
    ASSERT_TRUE(waitFor("close")) << testing::PrintToString(recorder.events);
    EXPECT_EQ((std::vector<std::string>{"open", "text:hello", "binary:00ff41", "close"}), recorder.events);
    EXPECT_EQ(WebSocket::State::CLOSED, socket.getReadyState());
}

// Peer closes, peer drops, nobody listens: each ends with onClose, failures after onError.
TEST_F(WebSocketClient, EveryEndReachesTheDelegate) {
    struct Case {
        const char* trigger; // sent once open; null: connect to a closed port
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {"close-me", {"close"}},
        {"drop-me", {kConnectionFailure, "close"}},
        {nullptr, {kConnectionFailure, "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger ? c.trigger : "closed port");
        recorder.events.clear();
        WebSocketEchoServer server;
        WebSocket socket;
        if (c.trigger) {
            open(socket, server.url());
            socket.send(c.trigger);
        } else {
            const std::string url = server.url();
            server.stop();
            EXPECT_TRUE(socket.init(recorder, url));
        }
        ASSERT_TRUE(waitFor("close")) << testing::PrintToString(recorder.events);
        std::vector<std::string> expected = c.tail;
        if (c.trigger)
            expected.insert(expected.begin(), "open");
        EXPECT_EQ(expected, recorder.events);
        EXPECT_EQ(WebSocket::State::CLOSED, socket.getReadyState());
    }
}

TEST_F(WebSocketClient, MalformedAddressFailsOnALaterFrame) {
    const std::vector<std::string> bad = {"http://127.0.0.1/", "ws://",     "ws://127.0.0.1:99999/",
                                          "ws://127.0.0.1:/",  "ws://a b/", "ws://user@127.0.0.1/"};
    for (const std::string& url : bad) {
        SCOPED_TRACE(url);
        recorder.events.clear();
        WebSocket socket;
        EXPECT_FALSE(socket.init(recorder, url));
        EXPECT_TRUE(recorder.events.empty());
        ASSERT_TRUE(waitFor("close"));
        EXPECT_EQ((std::vector<std::string>{kConnectionFailure, "close"}), recorder.events);
    }
}

TEST_F(WebSocketClient, OffersProtocolsAndKeepsTheChosenOne) {
    WebSocketEchoServer server;
    WebSocket socket;
    const std::vector<std::string> protocols = {"unknown", "superchat"};
    open(socket, server.url("/any/path?x=1"), &protocols);
    EXPECT_EQ("superchat", socket.getProtocol());
    socket.send("protocol?");
    EXPECT_TRUE(waitFor("text:superchat")) << testing::PrintToString(recorder.events);

    Recorder refused;
    WebSocket badName;
    const std::vector<std::string> broken = {"chat\r\nX-Evil: 1"};
    EXPECT_FALSE(badName.init(refused, server.url(), &broken));
}

TEST_F(WebSocketClient, SendsOnlyWhileOpen) {
    WebSocketEchoServer server;
    WebSocket socket;
    ASSERT_TRUE(socket.init(recorder, server.url()));
    socket.send("too early");
    ASSERT_TRUE(waitFor("open"));
    socket.send("on time");
    ASSERT_TRUE(waitFor("text:on time"));
    socket.close();
    socket.send("too late");
    ASSERT_TRUE(waitFor("close"));
    EXPECT_EQ((std::vector<std::string>{"open", "text:on time", "close"}), recorder.events);
}

TEST_F(WebSocketClient, CloseWhileConnectingGivesUpWithoutError) {
    WebSocketEchoServer server;
    WebSocket socket;
    ASSERT_TRUE(socket.init(recorder, server.url()));
    socket.close();
    ASSERT_TRUE(waitFor("close"));
    frames.step(5);
    EXPECT_EQ((std::vector<std::string>{"close"}), recorder.events);
}

// Messages already on their way to the main thread must not reach a destroyed socket's delegate.
TEST_F(WebSocketClient, NothingArrivesAfterTheSocketIsGone) {
    WebSocketEchoServer server;
    auto socket = std::make_unique<WebSocket>();
    open(*socket, server.url());
    for (int i = 0; i < 20; ++i)
        socket->send("burst");
    ASSERT_TRUE(testkit::FrameStepper::waitForQueued(20, kWait)); // the echoes wait in the queue
    socket.reset();
    recorder.events.clear();
    frames.step(10);
    EXPECT_TRUE(recorder.events.empty()) << testing::PrintToString(recorder.events);
}

// Counts messages instead of writing them down: a flood brings hundreds of megabytes.
class Tally : public WebSocket::Delegate {
public:
    void onOpen(WebSocket* ws) override { events.push_back("open"); }
    void onMessage(WebSocket* ws, const WebSocket::Data& data) override { ++messages; }
    void onClose(WebSocket* ws) override { events.push_back("close"); }
    void onError(WebSocket* ws, const WebSocket::ErrorCode& error) override { events.push_back("error"); }

    size_t messages = 0;
    std::vector<std::string> events;
};

// A peer that never stops sending waits in its socket once the main thread lags behind: the
// queue to the main thread stops growing near its bound, and reading goes on as it empties.
TEST_F(WebSocketClient, EndlessMessagesWaitInTheSocketNotInMemory) {
    const size_t kFloodMessage = 64 * 1024;
    const size_t kQueueBound = WebSocket::kMaxQueuedBytes / kFloodMessage;
    WebSocketEchoServer server;
    Tally tally;
    WebSocket socket;
    ASSERT_TRUE(socket.init(tally, server.url()));
    ASSERT_TRUE(frames.stepUntil([&] { return !tally.events.empty(); }, kWait));
    socket.send("flood");
    ASSERT_TRUE(testkit::FrameStepper::waitForQueued(kQueueBound, kWait));
    // Full: no more arrive while the main thread takes none.
    EXPECT_FALSE(testkit::FrameStepper::waitForQueued(kQueueBound + 2, std::chrono::milliseconds(500)));
    ASSERT_TRUE(frames.stepUntil([&] { return tally.messages > 3 * kQueueBound; }, kWait)) << tally.messages;
    socket.close();
    ASSERT_TRUE(frames.stepUntil([&] { return socket.getReadyState() == WebSocket::State::CLOSED; }, kWait));
    frames.step(5);
    EXPECT_EQ((std::vector<std::string>{"open", "close"}), tally.events);
}

// A frame longer than any message may be ends the connection as soon as its header is read.
TEST_F(WebSocketClient, OneHugeFrameFailsTheConnection) {
    WebSocketEchoServer server;
    WebSocket socket;
    open(socket, server.url());
    socket.send("huge-frame");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitFor("close")) << testing::PrintToString(recorder.events);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    frames.step(5);
    EXPECT_EQ((std::vector<std::string>{"open", kConnectionFailure, "close"}), recorder.events);
}

// A socket's own bound on binary messages fails the connection on a longer one, once read; text
// of the same length still arrives.
TEST_F(WebSocketClient, BinaryMessagesBeyondTheSocketsBoundFailTheConnection) {
    WebSocketEchoServer server;
    Tally tally;
    WebSocket socket;
    socket.setMaxBinaryMessageSize(1024);
    ASSERT_TRUE(socket.init(tally, server.url()));
    ASSERT_TRUE(frames.stepUntil([&] { return !tally.events.empty(); }, kWait));
    socket.send("send 1 binary 1024");
    socket.send("send 1 text 1025");
    ASSERT_TRUE(frames.stepUntil([&] { return tally.messages == 2; }, kWait)) << tally.messages;
    socket.send("send 1 binary 1025");
    ASSERT_TRUE(frames.stepUntil([&] { return socket.getReadyState() == WebSocket::State::CLOSED; }, kWait));
    frames.step(5);
    EXPECT_EQ(2u, tally.messages);
    EXPECT_EQ((std::vector<std::string>{"open", "error", "close"}), tally.events);
}

// A peer that reads nothing: once the unsent bytes would pass their bound, the send that would
// pass it fails the connection at once, and later sends are ignored.
TEST_F(WebSocketClient, SendingToAPeerThatReadsNothingFailsTheConnection) {
    WebSocketEchoServer server;
    WebSocket socket;
    open(socket, server.url());
    socket.send("stop-reading");
    const std::string block(1u << 20, 's');
    size_t sent = 0;
    while (socket.getReadyState() == WebSocket::State::OPEN && sent < 4 * WebSocket::kMaxUnsentBytes) {
        socket.send(block);
        sent += block.size();
    }
    EXPECT_EQ(WebSocket::State::CLOSING, socket.getReadyState());
    // Besides the bound, only what the network thread wrote to the sockets' buffers meanwhile.
    EXPECT_LT(sent, 2 * WebSocket::kMaxUnsentBytes);
    socket.send(block);
    ASSERT_TRUE(waitFor("close")) << testing::PrintToString(recorder.events);
    frames.step(5);
    EXPECT_EQ((std::vector<std::string>{"open", kConnectionFailure, "close"}), recorder.events);
}

TEST_F(WebSocketClient, SecureSocketVerifiesThePeer) {
    const testkit::TestCA& ca = testkit::TestCA::get();
    WebSocketEchoServer server(WebSocketEchoServer::Transport::Tls);
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        recorder.events.clear();
        WebSocket socket;
        open(socket, server.url("/", host), nullptr, ca.caCert);
        socket.send("over tls");
        EXPECT_TRUE(waitFor("text:over tls"));
    }

    recorder.events.clear();
    WebSocket untrusted;
    ASSERT_TRUE(untrusted.init(recorder, server.url(), nullptr, ca.wrongCaCert));
    ASSERT_TRUE(waitFor("close"));
    EXPECT_EQ((std::vector<std::string>{kConnectionFailure, "close"}), recorder.events);
}

// Without a CA file the socket trusts what the HTTP client trusts: "cacert.pem" beside the program.
TEST_F(WebSocketClient, SecureSocketUsesTheHttpClientsBundle) {
    testkit::TestCA::get().installBundle();
    WebSocketEchoServer server(WebSocketEchoServer::Transport::Tls);
    WebSocket socket;
    open(socket, server.url());
}

} // namespace

namespace {

// What the process holds in memory now, from /proc.
size_t residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

// Many sockets, one delegate each, all on one server.
struct Sockets {
    explicit Sockets(size_t count) : tallies(count) {
        for (size_t i = 0; i < count; ++i)
            sockets.push_back(std::make_unique<WebSocket>());
    }
    bool allOpen(testkit::FrameStepper& frames, const std::string& url) {
        for (size_t i = 0; i < sockets.size(); ++i)
            if (!sockets[i]->init(tallies[i], url))
                return false;
        return frames.stepUntil(
            [&] {
                for (const Tally& tally : tallies)
                    if (tally.events.empty())
                        return false;
                return true;
            },
            kWait);
    }
    size_t messages() const {
        size_t count = 0;
        for (const Tally& tally : tallies)
            count += tally.messages;
        return count;
    }
    std::vector<Tally> tallies;
    std::vector<std::unique_ptr<WebSocket>> sockets;
};

// Puts the shared bound back whatever the test's end.
struct ReceivedBound {
    explicit ReceivedBound(size_t bytes) { WebSocket::setMaxReceivedBytesInFlight(bytes); }
    ~ReceivedBound() { WebSocket::setMaxReceivedBytesInFlight(WebSocket::kMaxReceivedBytesInFlight); }
};

} // namespace

// Peers that each start a long message and never finish it: all sockets together hold no more
// than the shared budget (and one message let past it), in their books and in memory, and every
// socket stays open, its peer held back.
TEST_F(WebSocketClient, ManySocketsShareOneBudgetForWhatTheyReceive) {
    EXPECT_EQ(WebSocket::kMaxReceivedBytesInFlight, WebSocket::getMaxReceivedBytesInFlight());
    const size_t kBudget = 16u << 20;
    const size_t kPartial = 8u << 20;
    const size_t kCount = 24;
    // One message past the budget, and one read's worth that each socket takes in before it sees
    // the budget spent.
    const size_t kMost = kBudget + kPartial + kCount * (65u << 10);
    ReceivedBound bound(kBudget);
    WebSocketEchoServer server;
    Sockets all(kCount);
    ASSERT_TRUE(all.allOpen(frames, server.url()));
    [[maybe_unused]] const size_t before = residentBytes();
    for (auto& socket : all.sockets)
        socket->send("start binary " + std::to_string(kPartial));
    ASSERT_TRUE(frames.stepUntil([&] { return WebSocket::getReceivedBytesInFlight() >= kBudget; }, kWait));
    // Without the shared bound, all of it arrives.
    EXPECT_FALSE(frames.stepUntil([&] { return WebSocket::getReceivedBytesInFlight() >= kCount * kPartial; },
                                  std::chrono::milliseconds(1000)));
    EXPECT_LE(WebSocket::getReceivedBytesInFlight(), kMost);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Without the shared bound, 192 MiB. (A sanitizer's shadow memory makes the resident size no
    // measure of what the sockets hold.)
    EXPECT_LT(residentBytes() - std::min(before, residentBytes()), 4 * kBudget);
#endif
    for (const Tally& tally : all.tallies)
        EXPECT_EQ(std::vector<std::string>{"open"}, tally.events);
    all.sockets.clear();
    EXPECT_EQ(0u, WebSocket::getReceivedBytesInFlight());
}

// Sockets whose peers send more than the budget holds, in messages each half of it: every
// message arrives whole, none is dropped, no connection fails, and the books stay near the
// budget; once all is delivered, every byte has been given back.
TEST_F(WebSocketClient, ASpentBudgetHoldsPeersBackAndDropsNothing) {
    const size_t kBudget = 1u << 20;
    const size_t kMessage = kBudget / 2;
    const size_t kCount = 4;
    const size_t kEach = 8;
    const size_t kMost = kBudget + kMessage + kCount * (65u << 10) + kCount * kEach * 256;
    ReceivedBound bound(kBudget);
    WebSocketEchoServer server;
    Sockets all(kCount);
    ASSERT_TRUE(all.allOpen(frames, server.url()));
    for (auto& socket : all.sockets)
        socket->send("send " + std::to_string(kEach) + " binary " + std::to_string(kMessage));
    size_t peak = 0;
    EXPECT_TRUE(frames.stepUntil(
        [&] {
            peak = std::max(peak, WebSocket::getReceivedBytesInFlight());
            return all.messages() == kCount * kEach;
        },
        kWait))
        << all.messages();
    EXPECT_LE(peak, kMost);
    for (const Tally& tally : all.tallies) {
        EXPECT_EQ(kEach, tally.messages);
        EXPECT_EQ(std::vector<std::string>{"open"}, tally.events);
    }
    EXPECT_TRUE(frames.stepUntil([] { return WebSocket::getReceivedBytesInFlight() == 0; }, kWait))
        << WebSocket::getReceivedBytesInFlight();
}

// However the connection failed, the delegate's onError sees it closing.
TEST_F(WebSocketClient, AFailedConnectionIsClosingWhenTheErrorIsHeard) {
    struct StateAtError : Recorder {
        void onError(WebSocket* ws, const WebSocket::ErrorCode& error) override {
            Recorder::onError(ws, error);
            state = ws->getReadyState();
        }
        WebSocket::State state = WebSocket::State::OPEN;
    };
    const struct {
        const char* name;
        std::function<void(WebSocket&)> fail;
    } ways[] = {
        {"binary past the socket's bound", [](WebSocket& socket) { socket.send("send 1 binary 1025"); }},
        {"unsent past the bound",
         [](WebSocket& socket) {
             socket.send("stop-reading");
             const std::string block(1u << 20, 's');
             for (size_t sent = 0; socket.getReadyState() == WebSocket::State::OPEN && sent < 64; ++sent)
                 socket.send(block);
         }},
        {"peer drops the connection", [](WebSocket& socket) { socket.send("drop-me"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        WebSocketEchoServer server;
        StateAtError heard;
        WebSocket socket;
        socket.setMaxBinaryMessageSize(1024);
        ASSERT_TRUE(socket.init(heard, server.url()));
        ASSERT_TRUE(frames.stepUntil([&] { return heard.has("open"); }, kWait));
        way.fail(socket);
        ASSERT_TRUE(frames.stepUntil([&] { return heard.has("close"); }, kWait));
        EXPECT_EQ(WebSocket::State::CLOSING, heard.state);
        EXPECT_EQ(WebSocket::State::CLOSED, socket.getReadyState());
    }
}
