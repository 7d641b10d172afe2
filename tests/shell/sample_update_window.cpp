// The README's second command in small, watched in a real window: the real program on a copy of
// the sample game, under Xvfb, against a local patch server (nginx over HTTPS with the test CA,
// serving what scripts/make-sample-update.py makes, its rate limited so that the download spans
// many frames). From frames the program writes itself (ZANT_CAPTURE_AFTER_FRAMES), the update's
// pill must grow inside the window, on the picture's track, and its status line must be drawn
// inside the window above it.

#include "engine/platform/Image.h"
#include "tests/kit/ChildProcess.h"
#include "tests/kit/Display.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/ProgramFolder.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The sample's window (config.json).
const int kWidth = 540;
const int kHeight = 960;
// Where the picture's track and the status line fall in that window (rows from the top): the
// update layout is 750 x 1334, shown whole in the window; the track's foot is 6.95 % of the
// height above the bottom and 1.77 % tall, the status line's middle 15 % above the bottom.
const int kPillTop = 870;
const int kPillBottom = 898;
const int kStatusTop = 796;
const int kStatusBottom = 836;
// Frames written: every 10th from the 10th to the 600th.
const int kFrameStep = 10;
const int kLastFrame = 600;

// A frame the program wrote, rows top first.
class Frame {
public:
    bool load(const std::string& file) {
        const std::string bytes = testkit::readFile(file);
        auto* image = new cocos2d::Image();
        const bool ok = !bytes.empty() && image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                                   ssize_t(bytes.size()));
        if (ok) {
            _width = image->getWidth();
            _height = image->getHeight();
            _rgba.assign(image->getData(), image->getData() + image->getDataLen());
        }
        image->release();
        return ok;
    }
    int width() const { return _width; }
    int height() const { return _height; }
    // The pill's green (loadingbar.png): green well above red and blue.
    bool isPill(int x, int y) const {
        const unsigned char* p = at(x, y);
        return p[1] > 150 && p[1] > p[0] + 50 && p[1] > p[2] + 40;
    }
    // The status line is white with a black outline.
    bool isInk(int x, int y) const {
        const unsigned char* p = at(x, y);
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    }

private:
    const unsigned char* at(int x, int y) const { return &_rgba[(size_t(y) * size_t(_width) + size_t(x)) * 4]; }

    int _width = 0;
    int _height = 0;
    std::vector<unsigned char> _rgba;
};

// The pixels of one kind inside a band of rows: how many, and the columns they span.
struct Span {
    int count = 0;
    int left = kWidth;
    int right = -1;
    int width() const { return count ? right - left + 1 : 0; }
};

template <class Test>
Span spanInRows(const Frame& frame, int top, int bottom, Test test) {
    Span span;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (!test(x, y))
                continue;
            ++span.count;
            span.left = std::min(span.left, x);
            span.right = std::max(span.right, x);
        }
    }
    return span;
}

std::string captureList() {
    std::string list;
    for (int frame = kFrameStep; frame <= kLastFrame; frame += kFrameStep)
        list += (list.empty() ? "" : ",") + std::to_string(frame);
    return list;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Whether the frame was written before the update ended: after it the title scene follows, whose
// green bodies would pass for a pill.
bool showsTheUpdate(const std::string& log, int number) {
    const size_t written = log.find("zant-client: frame " + std::to_string(number) + " written");
    return written != std::string::npos && written < log.find("update ok");
}

TEST(SampleUpdateWindow, ThePillGrowsAndTheStatusLineIsDrawnInsideTheWindow) {
    ZANT_SKIP_WITHOUT_DISPLAY();
    testkit::TestCA::get().installBundle();
    const testkit::TempFolder work("zant-sample-update");
    const std::string server = work.path() + "server/";
    std::filesystem::create_directories(server);
    // About 3 MB of packages at 512 kB/s: some six seconds of download.
    testkit::Nginx nginx(server, "location /list/ { limit_rate 512k; }");

    const std::string game = work.path() + "game/";
    std::filesystem::copy(ZANT_SOURCE_DIR "/sample", game, std::filesystem::copy_options::recursive);
    work.write("game/rova/gateway", nginx.httpsUrl("/gateway.json") + "\n");
    work.write("game/rova/ResSignSn", "sample 1\n");
    ASSERT_EQ(testkit::runProgram({"python3", ZANT_SOURCE_DIR "/scripts/make-sample-update.py",
                                   ZANT_SOURCE_DIR "/sample", server, nginx.httpsUrl(""), "sample"},
                                  work.path() + "make.out"),
              0)
        << testkit::readFile(work.path() + "make.out");

    const testkit::ProgramFolder program;
    program.write("cacert.pem", testkit::readFile(testkit::TestCA::get().caCert));
    program.write("zant-settings.json",
                  R"({"patchServerHost": "127.0.0.1:)" + std::to_string(nginx.httpsPort()) + R"("})");
    setenv("XDG_DATA_HOME", (work.path() + "data").c_str(), 1);
    setenv("ZANT_HEADLESS", "0", 1);
    setenv("ZANT_EXIT_AFTER_FRAMES", std::to_string(kLastFrame + 5).c_str(), 1);
    setenv("ZANT_CAPTURE_AFTER_FRAMES", (captureList() + ":" + work.path() + "frame.png").c_str(), 1);
    const std::string output = work.path() + "client.out";
    {
        testkit::ChildProcess child({program.program(), "-workdir", game}, output);
        testkit::waitUntil([&] { return !child.isRunning() || contains(testkit::readFile(output), "update ok"); },
                           std::chrono::seconds(90), std::chrono::milliseconds(50));
        child.stop();
    }
    for (const char* variable : {"ZANT_HEADLESS", "ZANT_EXIT_AFTER_FRAMES", "ZANT_CAPTURE_AFTER_FRAMES"})
        unsetenv(variable);
    const std::string log = testkit::readFile(output);
    ASSERT_TRUE(contains(log, "update ok")) << log;

    // Pill widths in frame order, of the update's frames that show one on its way.
    std::vector<int> widths;
    for (int number = kFrameStep; number <= kLastFrame; number += kFrameStep) {
        Frame frame;
        if (!showsTheUpdate(log, number) || !frame.load(work.path() + "frame-" + std::to_string(number) + ".png"))
            continue;
        SCOPED_TRACE("frame " + std::to_string(number));
        ASSERT_EQ(frame.width(), kWidth);
        ASSERT_EQ(frame.height(), kHeight);
        const Span pill = spanInRows(frame, 0, kHeight - 1, [&](int x, int y) { return frame.isPill(x, y); });
        if (pill.count == 0)
            continue;
        // All of the pill lies on the track, which starts an eighth of the width in.
        EXPECT_EQ(spanInRows(frame, kPillTop, kPillBottom, [&](int x, int y) { return frame.isPill(x, y); }).count,
                  pill.count);
        EXPECT_NEAR(pill.left, kWidth / 8, 6);
        EXPECT_LT(pill.right, kWidth - kWidth / 8 + 6);
        const Span status =
            spanInRows(frame, kStatusTop, kStatusBottom, [&](int x, int y) { return frame.isInk(x, y); });
        EXPECT_GT(status.count, 150);
        EXPECT_GT(status.left, 0);
        EXPECT_LT(status.right, kWidth - 1);
        EXPECT_LT(std::abs((status.left + status.right) / 2 - kWidth / 2), 40);
        widths.push_back(pill.width());
    }
    ASSERT_GE(widths.size(), 3u) << log;
    for (size_t i = 1; i < widths.size(); ++i)
        EXPECT_GE(widths[i], widths[i - 1]) << "frame list position " << i;
    EXPECT_LT(widths.front(), widths.back() / 2);
}

} // namespace
