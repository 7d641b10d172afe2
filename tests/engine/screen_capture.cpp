// utils::captureScreen: the frame just drawn lands in a PNG with the same pixels, and the caller
// hears about it once, on the main thread; failures are reported as failures.

#include "engine/2d/LayerColor.h"
#include "engine/base/Utils.h"
#include "engine/platform/Image.h"
#include "tests/engine/render_support.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"

#include <thread>

using namespace cocos2d;
using namespace rendertest;

namespace {

// Everything the capture callback reported: calls counts how many times it ran, so a repeated
// report shows up as 2, and thread is the thread it ran on.
struct Outcome {
    int calls = 0;
    bool succeed = false;
    std::string file;
    std::thread::id thread;
};

class ScreenCapture : public WindowTest {
protected:
    // Waits a bounded number of frames for the callback.
    Outcome capture(const std::string& filename) {
        Outcome outcome;
        // The callback captures outcome by reference, so it has to run before capture returns; the
        // stepping below waits for it.
        utils::captureScreen(
            [&outcome](bool succeed, const std::string& file) {
                ++outcome.calls;
                outcome.succeed = succeed;
                outcome.file = file;
                outcome.thread = std::this_thread::get_id();
            },
            filename);
        testkit::FrameStepper().stepUntil([&outcome] { return outcome.calls > 0; });
        // Two more frames give a repeated callback the chance to push calls past 1, which every
        // test rejects.
        testkit::FrameStepper().step(2); // and never again
        return outcome;
    }

    Color4B pixelOf(const Image& image, int x, int y) {
        // Rows are width pixels of 4 bytes each, top row first: pixel (10, 150) starts at byte
        // (150 × width + 10) × 4. The size_t cast keeps that product out of int.
        const unsigned char* p = image.getData() + (size_t(y) * image.getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }
};

} // namespace

TEST_F(ScreenCapture, WritesTheDrawnFrameToAPng) {
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    LayerColor* corner = LayerColor::create(Color4B(255, 0, 0, 255), 50, 40);
    scene->addChild(corner);
    // A relative name is expected to land under the writable path, so the path points at the test
    // folder for this one capture.
    FileUtils::getInstance()->setWritablePath(files.path());

    const Outcome outcome = capture("shot.png");
    // Cleared right after the capture and before any check, so the test folder does not stay the
    // writable path.
    FileUtils::getInstance()->setWritablePath("");
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.succeed);
    EXPECT_EQ(outcome.file, files.path() + "shot.png");
    // The report must come on the thread that runs the test and steps the frames.
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());

    Image image;
    ASSERT_TRUE(image.initWithImageFile(outcome.file));
    EXPECT_EQ(image.getWidth(), int(kFrameWidth));
    EXPECT_EQ(image.getHeight(), int(kFrameHeight));
    // Picture rows run from the top: the red corner is at the bottom left.
    EXPECT_TRUE(testkit::PixelReader::near(pixelOf(image, 10, 150), kRed)) << pixelOf(image, 10, 150);
    EXPECT_TRUE(testkit::PixelReader::near(pixelOf(image, 10, 10), kBlue)) << pixelOf(image, 10, 10);
    EXPECT_TRUE(testkit::PixelReader::near(pixelOf(image, 60, 150), kBlue)) << pixelOf(image, 60, 150);
    // A point just inside the 50-wide corner, near its right edge, so a shifted or scaled picture
    // fails here.
    EXPECT_TRUE(testkit::PixelReader::near(pixelOf(image, 45, 125), kRed)) << pixelOf(image, 45, 125);
}

TEST_F(ScreenCapture, AbsolutePathIsUsedAsGiven) {
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    const std::string path = files.path() + "absolute.png";
    // The writable path is left unset here; an absolute name must come back unchanged, not joined
    // to it.
    const Outcome outcome = capture(path);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.succeed);
    EXPECT_EQ(outcome.file, path);
    Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    EXPECT_TRUE(testkit::PixelReader::near(pixelOf(image, 100, 80), kGreen));
}

TEST_F(ScreenCapture, UnwritablePlaceIsReportedAsFailure) {
    testkit::LogCapture log;
    // The folders in this name do not exist, so the write must fail and still be reported through
    // exactly one callback.
    const Outcome outcome = capture(files.path() + "no/such/folder/shot.png");
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.succeed);
    EXPECT_TRUE(log.contains("captureScreen"));
}
