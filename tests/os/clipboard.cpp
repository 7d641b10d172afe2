// The clipboard follows the engine: in memory without a window, the desktop's through GLFW
// with one (under Xvfb).

#include "os/clipboard/Clipboard.h"
#include "os/clipboard/GlfwClipboard.h"
#include "os/clipboard/MemoryClipboard.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "tests/kit/Display.h"

using namespace zant;

namespace {

TEST(Clipboard, HeadlessProcessUsesMemory) {
    // The test needs no view, since the choice of clipboard follows the Director's view.
    ASSERT_EQ(nullptr, cocos2d::Director::getInstance()->getOpenGLView());
    os::Clipboard* clipboard = os::systemClipboard();
    EXPECT_NE(nullptr, dynamic_cast<os::MemoryClipboard*>(clipboard));
    std::string text = "untouched";
    // Before any write, reading answers NoText and leaves the string untouched.
    EXPECT_EQ(os::ClipboardAttempt::NoText, clipboard->readText(text));
    EXPECT_EQ("untouched", text);
    // The text holds an embedded NUL, so this checks that lengths survive, not C strings. The read
    // goes through a second systemClipboard call to show the same memory store answers.
    EXPECT_EQ(os::ClipboardAttempt::Done, clipboard->writeText(std::string("a\0b", 3)));
    EXPECT_EQ(os::ClipboardAttempt::Done, os::systemClipboard()->readText(text));
    EXPECT_EQ(std::string("a\0b", 3), text);
    // An empty text is stored and read back as Done, unlike the NoText of a clipboard never
    // written.
    EXPECT_EQ(os::ClipboardAttempt::Done, clipboard->writeText(""));
    EXPECT_EQ(os::ClipboardAttempt::Done, clipboard->readText(text));
    EXPECT_EQ("", text);
}

TEST(Clipboard, OverrideWinsUntilCleared) {
    os::MemoryClipboard fake;
    os::setClipboardOverride(&fake);
    EXPECT_EQ(&fake, os::systemClipboard());
    // Clearing with nullptr returns control to the engine-based choice.
    os::setClipboardOverride(nullptr);
    EXPECT_NE(&fake, os::systemClipboard());
}

TEST(Clipboard, WindowUsesTheDesktopClipboard) {
    ZANT_SKIP_WITHOUT_DISPLAY();
    // ZANT_HEADLESS is cleared before the view is created.
    unsetenv("ZANT_HEADLESS");
    auto* view = cocos2d::GLViewImpl::createWithRect("clipboard", cocos2d::Rect(0, 0, 32, 32), 1.0f);
    ASSERT_NE(nullptr, view);
    view->retain();
    ASSERT_NE(nullptr, view->getWindow());
    cocos2d::Director::getInstance()->setOpenGLView(view);
    os::Clipboard* clipboard = os::systemClipboard();
    EXPECT_NE(nullptr, dynamic_cast<os::GlfwClipboard*>(clipboard));
    // Non-ASCII UTF-8 checks that multi-byte text passes both ways unchanged.
    const std::string text = "Nạp thẻ – clipboard";
    EXPECT_EQ(os::ClipboardAttempt::Done, clipboard->writeText(text));
    std::string read;
    EXPECT_EQ(os::ClipboardAttempt::Done, clipboard->readText(read));
    EXPECT_EQ(text, read);
    // Reading GLFW directly shows the text reached the desktop clipboard, not only this object.
    EXPECT_EQ(text, glfwGetClipboardString(view->getWindow()));
    // The view is ended and detached before release, leaving the Director without a view for later
    // tests; the release balances the retain above.
    view->end();
    cocos2d::Director::getInstance()->setOpenGLView(nullptr);
    view->release();
}

} // namespace
