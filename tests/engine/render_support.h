#pragma once

// Shared by the drawing tests: pictures written with libpng at test time, and a fixture that
// opens a real window (Xvfb in CI), gives it to the Director with a running scene, and takes it
// all down again so the next test starts clean.

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/TouchInput.h"
#include "engine/renderer/TextureCache.h"
#include "tests/kit/Display.h"
#include "tests/kit/PixelReader.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace rendertest {

using PixelFunction = std::function<cocos2d::Color4B(int x, int y)>;

// An RGBA PNG whose pixel (x, y) (y from the top row) is pixel(x, y).
inline void writePng(const std::string& path, int width, int height, const PixelFunction& pixel) {
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const cocos2d::Color4B c = pixel(x, y);
            unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) << image.message;
}

inline void writeSolidPng(const std::string& path, int width, int height, const cocos2d::Color4B& color) {
    writePng(path, width, height, [color](int, int) { return color; });
}

// Frame 200 x 160 pixels; the design resolution defaults to the same size, one point per pixel.
class WindowTest : public ::testing::Test {
protected:
    static constexpr float kFrameWidth = 200.0f;
    static constexpr float kFrameHeight = 160.0f;

    void SetUp() override {
        ZANT_SKIP_WITHOUT_DISPLAY();
        unsetenv("ZANT_HEADLESS");
        view = cocos2d::GLViewImpl::createWithRect("render test", cocos2d::Rect(0, 0, kFrameWidth, kFrameHeight));
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->isHeadless()) << "a display is set but no window opened";
        director()->setOpenGLView(view);
        setDesign(kFrameWidth, kFrameHeight, cocos2d::ResolutionPolicy::EXACT_FIT);
        savedSearchPaths = cocos2d::FileUtils::getInstance()->getSearchPaths();
        cocos2d::FileUtils::getInstance()->addSearchPath(files.path(), true);
    }

    void TearDown() override {
        if (!view)
            return;
        director()->restartDirector();
        cocos2d::TouchInput::getInstance()->cancelAll();
        cocos2d::TextureCache::getInstance()->removeAllTextures();
        cocos2d::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        view->end();
        director()->setOpenGLView(nullptr);
        view = nullptr;
    }

    static cocos2d::Director* director() { return cocos2d::Director::getInstance(); }

    // Sets the design resolution and starts a fresh scene of that size.
    void setDesign(float width, float height, cocos2d::ResolutionPolicy policy) {
        view->setDesignResolutionSize(width, height, policy);
        director()->restartDirector();
        scene = cocos2d::Scene::create();
        director()->runWithScene(scene);
    }

    // Renders one frame and keeps its pixels.
    const testkit::PixelReader& frame() {
        EXPECT_TRUE(pixels.captureFrame());
        return pixels;
    }

    std::string picture(const std::string& name, int width, int height, const PixelFunction& pixel) {
        writePng(files.path() + name, width, height, pixel);
        return name;
    }

    testkit::TempFolder files{"zant-render"};
    std::vector<std::string> savedSearchPaths;
    cocos2d::GLViewImpl* view = nullptr;
    cocos2d::Scene* scene = nullptr;
    testkit::PixelReader pixels;
};

const cocos2d::Color4B kBlack(0, 0, 0, 255);
const cocos2d::Color4B kRed(255, 0, 0, 255);
const cocos2d::Color4B kGreen(0, 255, 0, 255);
const cocos2d::Color4B kBlue(0, 0, 255, 255);
const cocos2d::Color4B kWhite(255, 255, 255, 255);
const cocos2d::Color4B kYellow(255, 255, 0, 255);

} // namespace rendertest
