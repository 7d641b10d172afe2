// The local address text and the nine anchors of the visible area.

#include "player/runtime/LocalAddress.h"
#include "player/runtime/VisibleAnchors.h"

#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "player/settings/RuntimeConfigFile.h"
#include "tests/kit/FrameStepper.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdlib>

namespace {

// The bind address stored in the shared runtime config is returned as it stands, with no interface
// lookup. Destroying the instance afterwards keeps that setting out of the next test, which
// expects no bind address.
TEST(LocalAddress, TheBindAddressWins) {
    RuntimeConfigFile::getInstance()->setBindAddress("192.0.2.7");
    EXPECT_EQ(getLocalAddress(), "192.0.2.7");
    RuntimeConfigFile::destroyInstance();
}

TEST(LocalAddress, OtherwiseThisComputersFirstIpv4Address) {
    // Without a bind address the result may be empty, so the checks run only when text came back.
    // The text must parse as dotted IPv4 and fit in 15 characters, the length of the longest such
    // address.
    const std::string address = getLocalAddress();
    if (!address.empty()) {
        in_addr parsed{};
        EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
        EXPECT_LE(address.size(), 15u);
    }
}

// A 960 x 560 frame showing a 960 x 640 design without borders: the visible area is the
// design's middle, from y = 40 to y = 600.
TEST(VisibleAnchorsTest, PointsOfTheVisibleArea) {
    // This is set before the view is created and unset at the end of the test, so later tests see
    // the environment as it was.
    setenv("ZANT_HEADLESS", "1", 1);
    cocos2d::GLViewImpl* view = cocos2d::GLViewImpl::createWithRect("anchors", cocos2d::Rect(0, 0, 960, 560));
    cocos2d::Director::getInstance()->setOpenGLView(view);
    view->setDesignResolutionSize(960, 640, cocos2d::ResolutionPolicy::NO_BORDER);
    // NO_BORDER scales by max(960/960, 560/640) = 1, so 560 of the 640 design rows fit. They are
    // centred, with (640 - 560) / 2 = 40 rows cut from the bottom, which gives y from 40 to 600.
    EXPECT_EQ(VisibleAnchors::rect(), cocos2d::Rect(0, 40, 960, 560));
    using cocos2d::Vec2;
    // Each pair is an anchor function and its expected point. The middles are x = 960 / 2 = 480
    // and y = (40 + 600) / 2 = 320.
    const std::pair<Vec2 (*)(), Vec2> cases[] = {
        {&VisibleAnchors::center, Vec2(480, 320)},     {&VisibleAnchors::top, Vec2(480, 600)},
        {&VisibleAnchors::bottom, Vec2(480, 40)},      {&VisibleAnchors::left, Vec2(0, 320)},
        {&VisibleAnchors::right, Vec2(960, 320)},      {&VisibleAnchors::topLeft, Vec2(0, 600)},
        {&VisibleAnchors::topRight, Vec2(960, 600)},   {&VisibleAnchors::bottomLeft, Vec2(0, 40)},
        {&VisibleAnchors::bottomRight, Vec2(960, 40)},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.first(), entry.second);
    // Read afresh on every call.
    view->setDesignResolutionSize(960, 560, cocos2d::ResolutionPolicy::EXACT_FIT);
    // The design now equals the frame, so the visible area starts at y = 0 and its top is the
    // height, 560.
    EXPECT_EQ(VisibleAnchors::top(), Vec2(480, 560));
    // The director is reset and the view detached so that no later test inherits this window or
    // its design size.
    testkit::FrameStepper::resetDirector();
    cocos2d::Director::getInstance()->setOpenGLView(nullptr);
    unsetenv("ZANT_HEADLESS");
}

} // namespace
