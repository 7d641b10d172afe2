/*
 * Builds a headless or windowed world around the update controller singleton. The constructor
 * resets the controller and director, creates the view, points FileUtils at a temporary game
 * folder G and writable folder W, copies the sample files into G and hands the controller a fake
 * clock. Tests write files into G, call start(), then drive frames with step/stepUntil until the
 * completion counter rises or an alert appears. alert() and statusText() read the scene graph to
 * inspect the alert and the status line. The destructor undoes each of these global changes so the
 * next test starts clean.
 */
#pragma once

// Shared by the update controller tests: a world with a packaged game folder G (the sample's
// "autoupdate/" files copied in, plus whatever a test writes, such as "rova/gateway"), a writable
// folder W, a view (headless unless a test asks for a window), a clock the test moves, captured
// logs and traces, and helpers to find and press the alert's button.

#include "client/update-scene/AutoUpdate.h"
#include "client/updater/UpdaterOutput.h"
#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/TouchInput.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/TouchInjector.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace autoupdatetest {

using std::chrono::milliseconds;

// clock() returns a lambda that captures this and reads now on every call, so advance() moves the
// time the controller sees. UpdateWorld destroys the controller in its destructor body, before
// this member is destroyed.
class FakeClock {
public:
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
    zant::AutoUpdate::Clock clock() {
        return [this] { return now; };
    }
    void advance(milliseconds time) { now += time; }
};

// Trace lines while alive.
class TraceCapture {
public:
    // The observer installed earlier is kept and put back by the destructor, so captures nest.
    TraceCapture() {
        _previous = zant::setTraceObserver([this](const std::string& text) { _lines.push_back(text); });
    }
    ~TraceCapture() { zant::setTraceObserver(std::move(_previous)); }
    bool contains(const std::string& fragment) const {
        for (const std::string& line : _lines)
            if (line.find(fragment) != std::string::npos)
                return true;
        return false;
    }
    const std::vector<std::string>& lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
    zant::TraceObserver _previous;
};

// The nodes of the alert box: its button, message and title.
struct AlertParts {
    cocos2d::Node* box = nullptr;
    cocos2d::ui::Button* button = nullptr;
    cocos2d::Label* message = nullptr;
    cocos2d::Label* title = nullptr;
};

// Searches depth first, the node before its children. It returns the first Button in child order,
// which alert() treats as the alert's button.
inline cocos2d::ui::Button* findButton(cocos2d::Node* node) {
    if (!node)
        return nullptr;
    if (auto* button = dynamic_cast<cocos2d::ui::Button*>(node))
        return button;
    for (cocos2d::Node* child : node->getChildren())
        if (cocos2d::ui::Button* button = findButton(child))
            return button;
    return nullptr;
}

class UpdateWorld {
public:
    // window: a real window (needs a display) of that frame size; otherwise headless.
    explicit UpdateWorld(bool window = false, const cocos2d::Size& frame = cocos2d::Size(375, 667)) {
        // ZANT_HEADLESS must be set or removed before the view is created below.
        if (window)
            unsetenv("ZANT_HEADLESS");
        else
            setenv("ZANT_HEADLESS", "1", 1);
        // Clears a controller or scene left by an earlier world before the new view is attached.
        zant::AutoUpdate::destroyInstance();
        testkit::FrameStepper::resetDirector();
        view = cocos2d::GLViewImpl::createWithRect("update", cocos2d::Rect(cocos2d::Vec2::ZERO, frame));
        // Retained here and released in the destructor after view->end().
        view->retain();
        director()->setOpenGLView(view);
        auto* files = cocos2d::FileUtils::getInstance();
        files->setWritablePath(_writable.path());
        // G is the only search path, so game files resolve from this world's folder.
        files->setSearchPaths({_game.path()});
        files->setPopupNotify(true);
        // copySample asserts on a missing sample; in a void function that assertion returns only
        // from copySample, so the constructor goes on.
        for (const char* name : {"autoupdate.json", "lang.json", "bg.jpg", "loadingbar.png", "alert_bg.png",
                                 "alert_btn.png", "alert_btn_down.png"})
            copySample(std::string("autoupdate/") + name);
        // getInstance() creates the controller that destroyInstance() cleared above, and this
        // installs the fake clock on it before any test calls start().
        updater()->setClock(clock.clock());
    }
    ~UpdateWorld() {
        // The controller goes first, then touches, scenes and textures, and the view last. The
        // search paths and writable path are emptied so no folder of this world reaches the next
        // test.
        zant::AutoUpdate::destroyInstance();
        cocos2d::TouchInput::getInstance()->cancelAll();
        testkit::FrameStepper::resetDirector();
        cocos2d::TextureCache::getInstance()->removeAllTextures();
        view->end();
        director()->setOpenGLView(nullptr);
        view->release();
        auto* files = cocos2d::FileUtils::getInstance();
        files->setSearchPaths({});
        files->setWritablePath("");
        files->setPopupNotify(true);
        unsetenv("ZANT_HEADLESS");
    }

    static cocos2d::Director* director() { return cocos2d::Director::getInstance(); }
    static zant::AutoUpdate* updater() { return zant::AutoUpdate::getInstance(); }

    std::string game() const { return _game.path(); }
    std::string writable() const { return _writable.path(); }

    void writeGame(const std::string& name, const std::string& contents) {
        cocos2d::FileUtils::getInstance()->createDirectory(parentOf(_game.path() + name));
        testkit::writeFileAtomically(_game.path() + name, contents);
        // Purged so FileUtils finds the new or removed file instead of a cached lookup.
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    }
    void removeGame(const std::string& name) {
        ::unlink((_game.path() + name).c_str());
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    }

    void start() {
        // Each completion increments the counter; tests that start again set it back to 0 first.
        updater()->start([this] { ++completions; });
    }

    bool stepUntil(const std::function<bool()>& done, milliseconds timeout = milliseconds(10000)) {
        // A fresh FrameStepper for each call; the timeout defaults to 10 seconds.
        return testkit::FrameStepper().stepUntil(done, timeout);
    }
    void step(int frames = 1) { testkit::FrameStepper().step(frames); }
    bool waitForCompletion(milliseconds timeout = milliseconds(10000)) {
        return stepUntil([this] { return completions > 0; }, timeout);
    }

    // The alert box wherever it sits (the layout or the scene); empty parts when there is none.
    AlertParts alert() const {
        // Before the first scene switch there is no running scene, so the next scene is searched
        // instead.
        AlertParts parts;
        cocos2d::Scene* scene = director()->getRunningScene();
        parts.button = findButton(scene ? scene : director()->getNextScene());
        if (!parts.button)
            return parts;
        parts.box = parts.button->getParent();
        std::vector<cocos2d::Label*> labels;
        for (cocos2d::Node* child : parts.box->getChildren())
            if (auto* label = dynamic_cast<cocos2d::Label*>(child))
                labels.push_back(label);
        // Only a box with exactly two Label children fills message and title (the first is the
        // message, the second the title); otherwise both stay null and alertMessage() returns "".
        if (labels.size() == 2) {
            parts.message = labels[0];
            parts.title = labels[1];
        }
        return parts;
    }
    std::string alertMessage() const {
        const AlertParts parts = alert();
        return parts.message ? parts.message->getString() : std::string();
    }
    // Presses the alert's button through the mouse path; false when there is no alert.
    bool clickRetry() {
        const AlertParts parts = alert();
        if (!parts.button)
            return false;
        // The centre of the button's content, converted to world coordinates, is where the
        // injected click lands.
        const cocos2d::Size size = parts.button->getContentSize();
        const cocos2d::Vec2 centre = parts.button->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
        testkit::TouchInjector().click(centre);
        return true;
    }

    // The status line stays on the scene after the update forgot it.
    std::string statusText() const {
        // Returns the first Label directly under the scene, or "" when there is no scene or no
        // such label.
        cocos2d::Scene* scene =
            director()->getRunningScene() ? director()->getRunningScene() : director()->getNextScene();
        if (scene)
            for (cocos2d::Node* child : scene->getChildren())
                if (auto* label = dynamic_cast<cocos2d::Label*>(child))
                    return label->getString();
        return std::string();
    }

    FakeClock clock;
    int completions = 0;
    testkit::LogCapture log;
    TraceCapture traces;
    cocos2d::GLViewImpl* view = nullptr;

private:
    // With no '/', rfind gives npos and substr keeps the whole path.
    static std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
    void copySample(const std::string& name) {
        const std::string bytes = testkit::readFile(std::string(ZANT_SOURCE_DIR) + "/sample/" + name);
        ASSERT_FALSE(bytes.empty()) << "sample file missing: " << name;
        writeGame(name, bytes);
    }

    // Each folder is destroyed with the world, after the destructor body has reset FileUtils.
    testkit::TempFolder _writable{"zant-au-w"};
    testkit::TempFolder _game{"zant-au-g"};
};

} // namespace autoupdatetest
