/*
 * Runs the TLS warm-up against a local HTTPS server and checks the single diagnostic line it
 * writes: host, elapsed milliseconds, the given curl_global_init time and the CURLcode. The
 * fixture gathers debug output under a mutex because the warm-up can write from its own thread.
 * runWith sets the host setting, marks the state running and calls runTlsWarmup directly, which
 * must leave the state done. Further tests bound a silent server by the connect limit and check
 * that startTlsWarmup runs only once per process.
 */
#include "client/boot/TlsWarmup.h"

#include "client/common/ClientSettings.h"
#include "os/DebugOutput.h"
#include "tests/kit/FaultServer.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The warm-up's diagnostic lines, gathered from its thread.
class WarmupTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::TestCA::get().installBundle();
        // The old sink is kept in previous, so TearDown can put it back.
        previous = zant::os::setDebugOutputSink([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(text);
        });
    }
    void TearDown() override {
        zant::os::setDebugOutputSink(std::move(previous));
        zant::ClientSettings::getInstance()->resetToDefaults();
    }
    std::string runWith(const std::string& host, const std::string& caBundle) {
        zant::ClientSettings::getInstance()->set("patchServerHost", host);
        auto record = std::make_unique<zant::TlsWarmupRecord>();
        record->caBundlePath = caBundle;
        // Quoted verbatim in the line as curl_global_init 7 ms.
        record->globalInitMs = 7;
        // Set first, so the check after the call shows that runTlsWarmup itself moved the state to
        // done.
        zant::getTlsWarmupState().store(zant::kTlsWarmupRunning);
        zant::runTlsWarmup(std::move(record));
        EXPECT_EQ(zant::getTlsWarmupState().load(), zant::kTlsWarmupDone);
        std::lock_guard<std::mutex> lock(mutex);
        // Only the newest line is answered; lines from earlier outcomes stay in lines.
        return lines.empty() ? std::string() : lines.back();
    }
    std::string hostOf(const testkit::Nginx& nginx) { return "127.0.0.1:" + std::to_string(nginx.httpsPort()); }

    std::mutex mutex;
    std::vector<std::string> lines;
    zant::os::DebugOutputSink previous;
    testkit::TempFolder root{"zant-warmup"};
};

struct Outcome {
    const char* what;
    std::string caBundle;
    int code;
    const char* ending;
};

TEST_F(WarmupTest, ResultCodeAndBundleNoteInTheLine) {
    testkit::Nginx nginx(root.path());
    const testkit::TestCA& ca = testkit::TestCA::get();
    // libcurl codes: 0 for success, 60 when the peer certificate fails verification against the
    // bundle, and 77 when the CA bundle cannot be read. The empty path adds a note to the line.
    const Outcome outcomes[] = {
        {"test CA", ca.caCert, 0, "CURLcode=0\n"},
        {"unrelated CA", ca.wrongCaCert, 60, "CURLcode=60\n"},
        // Without its bundle it does not connect at all, rather than trust other roots. A path to
        // a missing file is still a path: only the code tells.
        {"missing bundle file", root.path() + "missing/cacert.pem", 77, "CURLcode=77\n"},
        {"no bundle path", "", 77, "CURLcode=77 (khong thay cacert.pem)\n"},
    };
    for (const Outcome& outcome : outcomes) {
        const std::string line = runWith(hostOf(nginx), outcome.caBundle);
        const std::string prefix = "[ZANT] TLS warm-up " + hostOf(nginx) + ": ";
        // A result of 0 means the line starts with the prefix.
        EXPECT_EQ(line.compare(0, prefix.size(), prefix), 0) << outcome.what << ": " << line;
        EXPECT_NE(line.find(" ms (curl_global_init 7 ms tren main), "), std::string::npos) << line;
        ASSERT_GE(line.size(), std::string(outcome.ending).size());
        // The tail is compared, so the line must end with the expected code and any note.
        EXPECT_EQ(line.substr(line.size() - std::string(outcome.ending).size()), outcome.ending)
            << outcome.what << ": " << line;
    }
}

// A server that accepts and never answers the handshake: bounded by the 3 s connect limit.
TEST_F(WarmupTest, SilentServerEndsWithinTheConnectLimit) {
    testkit::FaultServer server;
    server.silenceEveryConnection();
    const auto start = std::chrono::steady_clock::now();
    const std::string line = runWith("127.0.0.1:" + std::to_string(server.port()), testkit::TestCA::get().caCert);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_NE(line.find("CURLcode=28\n"), std::string::npos) << line;
    // Within 2.9 to 4.5 s: not cut short before the 3 s limit, and not left running to some longer
    // timeout.
    EXPECT_GE(took, std::chrono::milliseconds(2900));
    EXPECT_LT(took, std::chrono::milliseconds(4500));
}

// The shell's start: the state runs 0 -> 1 -> 2 on a detached thread, once per process.
TEST_F(WarmupTest, StartRunsOnceOnItsOwnThread) {
    testkit::Nginx nginx(root.path());
    zant::ClientSettings::getInstance()->set("patchServerHost", hostOf(nginx));
    // The state is process-wide, so it is reset to idle before starting.
    zant::getTlsWarmupState().store(zant::kTlsWarmupIdle);
    zant::startTlsWarmup();
    // Checked at once: start moves the state off idle before it returns.
    EXPECT_NE(zant::getTlsWarmupState().load(), zant::kTlsWarmupIdle);
    // The thread marks the state done before it writes its line: wait for both.
    const auto written = [this] {
        std::lock_guard<std::mutex> lock(mutex);
        return !lines.empty();
    };
    // Polls every 5 ms for up to 6 s.
    testkit::waitUntil([&] { return !zant::isTlsWarmupRunning() && written(); }, std::chrono::seconds(6),
                       std::chrono::milliseconds(5));
    ASSERT_EQ(zant::getTlsWarmupState().load(), zant::kTlsWarmupDone);
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("[ZANT] TLS warm-up " + hostOf(nginx) + ": "), std::string::npos);
        EXPECT_NE(lines[0].find("CURLcode=0\n"), std::string::npos) << lines[0];
    }
    // A second start after the first has finished does nothing: the state stays done and no new
    // line appears within 50 ms.
    zant::startTlsWarmup();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(zant::getTlsWarmupState().load(), zant::kTlsWarmupDone);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(lines.size(), 1u);
}

} // namespace
