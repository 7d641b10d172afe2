#pragma once

// A headless 200 x 160 view with an exact-fit design of the same size and a running scene:
// all that touches through the mouse path need, so these tests run without a display.

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/TouchInput.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace enginetest {

class HeadlessStage : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZANT_HEADLESS", "1", 1);
        view = cocos2d::GLViewImpl::createWithRect("headless stage", cocos2d::Rect(0, 0, 200, 160));
        ASSERT_NE(view, nullptr);
        director()->setOpenGLView(view);
        useDesign(200, 160, cocos2d::ResolutionPolicy::EXACT_FIT);
    }
    void TearDown() override {
        cocos2d::TouchInput::getInstance()->cancelAll();
        director()->restartDirector();
        director()->setOpenGLView(nullptr);
        unsetenv("ZANT_HEADLESS");
    }

    static cocos2d::Director* director() { return cocos2d::Director::getInstance(); }

    // A new design resolution, and a fresh running scene under it.
    void useDesign(float width, float height, cocos2d::ResolutionPolicy policy) {
        view->setDesignResolutionSize(width, height, policy);
        director()->restartDirector();
        scene = cocos2d::Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop(1.0f / 60.0f); // the scene starts running
    }

    cocos2d::GLViewImpl* view = nullptr;
    cocos2d::Scene* scene = nullptr;
};

} // namespace enginetest
