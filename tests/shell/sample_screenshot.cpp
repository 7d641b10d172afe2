// The README's run command in small: the real zant-client program on a copy of the sample game,
// in a window under Xvfb, writes one of its frames to a PNG (ZANT_CAPTURE_AFTER_FRAMES); the
// frame must show the sample's title scene: the colour layer and the two lines of text.

#include "engine/platform/Image.h"
#include "tests/kit/ChildProcess.h"
#include "tests/kit/Display.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const clientPath = ZANT_BINARY_DIR "/bin/zant-client";

// The sample's frame (config.json: portrait) and its layer colour (src/main.lua).
const int frameWidth = 540;
const int frameHeight = 960;
const int layerColour[3] = {27, 36, 82};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct ClientRun {
    int exitCode = -1;
    std::string output;
};

// A copy of the sample game (the program writes into its game folder) and a data folder of its own.
class SampleCopy {
public:
    SampleCopy() { std::filesystem::copy(ZANT_SOURCE_DIR "/sample", game(), std::filesystem::copy_options::recursive); }
    std::string game() const { return _folder.path() + "sample"; }
    std::string path(const std::string& name) const { return _folder.path() + name; }

    // Runs the program to its end (killed after 60 s) with these variables added to the
    // test's environment.
    ClientRun run(const std::vector<std::pair<const char*, std::string>>& variables) const {
        const std::string outputFile = path("client.out");
        std::vector<std::pair<const char*, std::string>> all{{"XDG_DATA_HOME", path("data")}};
        all.insert(all.end(), variables.begin(), variables.end());
        // The child takes the environment when it starts; the test's own comes back right after.
        std::vector<std::pair<const char*, std::optional<std::string>>> saved;
        for (const auto& variable : all) {
            const char* old = std::getenv(variable.first);
            saved.emplace_back(variable.first, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(variable.first, variable.second.c_str(), 1);
        }
        ClientRun run;
        run.exitCode = testkit::runProgram({clientPath, "-workdir", game()}, outputFile, std::chrono::seconds(60));
        for (const auto& [name, value] : saved)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
        run.output = testkit::readFile(outputFile);
        return run;
    }

private:
    testkit::TempFolder _folder{"zant-sample-shot"};
};

// A decoded frame, rows top first.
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
    const unsigned char* at(int x, int y) const { return &_rgba[(size_t(y) * size_t(_width) + size_t(x)) * 4]; }
    bool isLayer(int x, int y) const {
        const unsigned char* p = at(x, y);
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(p[c]) - layerColour[c]) > 3)
                return false;
        return true;
    }
    // The labels are white on a dark layer: ink is a pixel bright in every channel.
    bool isInk(int x, int y) const {
        const unsigned char* p = at(x, y);
        return p[0] > 180 && p[1] > 180 && p[2] > 180;
    }

private:
    int _width = 0;
    int _height = 0;
    std::vector<unsigned char> _rgba;
};

// The ink inside a band of rows (top first): how much, and the columns it spans.
struct Ink {
    int count = 0;
    int left = 0;
    int right = -1;
    int width() const { return right - left + 1; }
};

Ink inkInRows(const Frame& frame, int top, int bottom) {
    Ink ink;
    ink.left = frame.width();
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (!frame.isInk(x, y))
                continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

} // namespace

TEST(SampleScreenshot, TitleSceneIsDrawn) {
    ZANT_SKIP_WITHOUT_DISPLAY();
    const SampleCopy sample;
    const std::string shot = sample.path("frame.png");
    const ClientRun run = sample.run(
        {{"ZANT_HEADLESS", "0"}, {"ZANT_EXIT_AFTER_FRAMES", "35"}, {"ZANT_CAPTURE_AFTER_FRAMES", "30:" + shot}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "[LUA-print] sample: Đang khởi động game...")) << run.output;
    ASSERT_TRUE(contains(run.output, "zant-client: frame 30 written to " + shot)) << run.output;

    Frame frame;
    ASSERT_TRUE(frame.load(shot));
    ASSERT_EQ(frame.width(), frameWidth);
    ASSERT_EQ(frame.height(), frameHeight);

    // The layer fills the window: every corner, and most of the frame.
    for (const auto& corner : {std::make_pair(0, 0), std::make_pair(frameWidth - 1, 0),
                               std::make_pair(0, frameHeight - 1), std::make_pair(frameWidth - 1, frameHeight - 1)})
        EXPECT_TRUE(frame.isLayer(corner.first, corner.second)) << corner.first << "," << corner.second;
    int layerPixels = 0;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x)
            layerPixels += frame.isLayer(x, y);
    EXPECT_GT(layerPixels, frameWidth * frameHeight * 9 / 10);

    // "ZANT" (96 points) centred 60 points above the middle, the subtitle (28 points) 40 below
    // it: two bands of ink around the centre line, apart, and none anywhere else.
    const int middle = frameHeight / 2;
    const Ink title = inkInRows(frame, middle - 60 - 55, middle - 60 + 55);
    const Ink subtitle = inkInRows(frame, middle + 40 - 22, middle + 40 + 22);
    EXPECT_GT(title.count, 3000);
    EXPECT_GT(title.width(), 200);
    EXPECT_LT(std::abs((title.left + title.right) / 2 - frameWidth / 2), 10);
    // The whole subtitle, diacritics and all, is some 330 pixels wide at 28 points.
    EXPECT_GT(subtitle.count, 800);
    EXPECT_GT(subtitle.width(), 300);
    EXPECT_LT(std::abs((subtitle.left + subtitle.right) / 2 - frameWidth / 2), 10);
    EXPECT_EQ(inkInRows(frame, 0, middle - 60 - 56).count, 0);
    EXPECT_EQ(inkInRows(frame, middle - 60 + 56, middle + 40 - 23).count, 0);
    EXPECT_EQ(inkInRows(frame, middle + 40 + 23, frameHeight - 1).count, 0);
}

// Nothing is drawn headless, so there is no frame to write; the run goes on regardless. Of
// several frames (given in any order, repeats counted once), each has a file of its own.
TEST(SampleScreenshot, HeadlessRunWritesNoFrame) {
    const SampleCopy sample;
    const std::string shot = sample.path("frame.png");
    const struct {
        std::string value;
        std::vector<std::pair<int, std::string>> files;
    } cases[] = {
        {"2:" + shot, {{2, shot}}},
        {"4,2,2:" + shot, {{2, sample.path("frame-2.png")}, {4, sample.path("frame-4.png")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const ClientRun run = sample.run(
            {{"ZANT_HEADLESS", "1"}, {"ZANT_EXIT_AFTER_FRAMES", "5"}, {"ZANT_CAPTURE_AFTER_FRAMES", c.value}});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        for (const auto& [frame, file] : c.files) {
            const std::string line = "zant-client: frame " + std::to_string(frame) + " not written to " + file + "\n";
            EXPECT_EQ(run.output.find(line), run.output.rfind(line)) << run.output;
            EXPECT_TRUE(contains(run.output, line)) << run.output;
            EXPECT_FALSE(std::filesystem::exists(file));
        }
        EXPECT_TRUE(contains(run.output, "zant-client: 5 frames ran")) << run.output;
    }
}

TEST(SampleScreenshot, MalformedSwitchIsReportedAndIgnored) {
    for (const char* value : {"abc", "0:frame.png", "-3:frame.png", "12:", ":frame.png", "4x:frame.png", "3,:frame.png",
                              "2,,4:frame.png", "2,0:frame.png", ",2:frame.png"}) {
        SCOPED_TRACE(value);
        const SampleCopy sample;
        const ClientRun run =
            sample.run({{"ZANT_HEADLESS", "1"}, {"ZANT_EXIT_AFTER_FRAMES", "3"}, {"ZANT_CAPTURE_AFTER_FRAMES", value}});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(contains(run.output, std::string("zant-client: ignored ZANT_CAPTURE_AFTER_FRAMES=") + value +
                                             " (expected N:path or N,N,...:path with each N a positive number)"))
            << run.output;
        EXPECT_TRUE(contains(run.output, "zant-client: 3 frames ran")) << run.output;
    }
}
