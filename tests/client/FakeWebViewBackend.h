/*
 * Stands in for the platform web view, keeping every request in public fields that the test reads
 * afterwards. Creation happens in two steps. createEnvironment and createController only store
 * their completion handler, and the test later calls finishEnvironment, finishController or
 * makeReady to answer. The controller's event handlers live until closeController or destroyWindow
 * drops them. The test then plays the page and the user through navigation, key, newWindow and the
 * events stored by createWindow.
 */
#pragma once

// A scripted web view backend: everything the pay window asks of it is recorded, and the test
// plays the toolkit's part (finishing the asynchronous creation steps, a page navigating, keys,
// clicks, the window system's close, posted tasks).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "os/window/WebViewBackend.h"

namespace testkit {

class FakeWebViewBackend : public zant::os::WebViewBackend {
public:
    using Rect = zant::os::WebViewRect;

    // --- answers the test chooses ---
    bool loadAnswer = true;
    // When false, createWindow fails; a window that already exists is still reported as created.
    bool createWindowAnswer = true;
    // When false, createEnvironment fails at once and keeps no handler, so environmentWaiting
    // stays false.
    bool environmentAccepted = true;
    bool controllerAccepted = true;
    bool minimised = false;
    bool backAvailable = false;
    bool onMonitor = true;
    bool ownerKnown = false;
    Rect ownerRect;
    int clientWidth = 900;
    int clientHeight = 1000;
    // getWindowRect reports this rectangle, and userMovedWindow replaces it.
    Rect windowRect{100, 50, 900, 1000};

    // --- what happened ---
    int loads = 0;
    int windowsCreated = 0;
    int windowsDestroyed = 0;
    int backs = 0;
    int ownerFocused = 0;
    bool windowExists = false;
    bool windowVisible = false;
    bool controllerExists = false;
    bool controllerVisible = false;
    Rect controllerBounds;
    // Receives the roots passed to the most recent createEnvironment.
    std::string trustedRoots;
    // Set only by a navigation that no handler cancelled; source() returns it.
    std::string currentSource;
    std::vector<std::string> navigations; // every navigate, in order
    // Holds a copy of the spec from the last window actually created.
    zant::os::WebViewWindowSpec spec;
    // Filled from the spec by id and moved by moveButton; destroying the window leaves it as it
    // is.
    std::map<int, Rect> buttons;

    // Dropping the stored callbacks here releases them before the handler lists, which are
    // destroyed first because they are declared later.
    ~FakeWebViewBackend() override { events = zant::os::WebViewWindowEvents(); }

    bool load() override {
        ++loads;
        return loadAnswer;
    }

    bool createWindow(const zant::os::WebViewWindowSpec& windowSpec,
                      zant::os::WebViewWindowEvents windowEvents) override {
        // A second call while a window exists neither counts nor replaces spec or events.
        if (windowExists)
            return true;
        if (!createWindowAnswer)
            return false;
        ++windowsCreated;
        spec = windowSpec;
        events = std::move(windowEvents);
        windowExists = true;
        windowVisible = false;
        for (const zant::os::WebViewButton& button : spec.buttons)
            buttons[button.id] = button.rect;
        return true;
    }
    bool hasWindow() const override { return windowExists; }
    void showWindow() override { windowVisible = windowExists; }
    void hideWindow() override { windowVisible = false; }
    // Without a window this does nothing, so events.destroyed fires once per window, after the
    // controller and all of its handlers are gone.
    void destroyWindow() override {
        if (!windowExists)
            return;
        windowExists = windowVisible = false;
        ++windowsDestroyed;
        forgetController();
        if (events.destroyed)
            events.destroyed();
    }
    bool isWindowMinimised() const override { return minimised; }
    bool getWindowRect(Rect& rect) const override {
        if (windowExists)
            rect = windowRect;
        return windowExists;
    }
    // The sizes are written even without a window, but the return value tells the caller to ignore
    // them.
    bool getClientSize(int& width, int& height) const override {
        width = clientWidth;
        height = clientHeight;
        return windowExists;
    }
    void moveButton(int id, const Rect& rect) override { buttons[id] = rect; }
    void post(std::function<void()> task) override { posted.push_back(std::move(task)); }

    bool isOnAnyMonitor(const Rect&) const override { return onMonitor; }
    bool getOwnerRect(GLFWwindow*, Rect& rect) const override {
        if (ownerKnown)
            rect = ownerRect;
        return ownerKnown;
    }
    void focusOwner(GLFWwindow*) override { ++ownerFocused; }

    bool createEnvironment(const std::string& roots, zant::os::EnvironmentCompletedHandler* handler) override {
        if (!environmentAccepted)
            return false;
        trustedRoots = roots;
        pendingEnvironment = zant::os::HandlerRef<zant::os::EnvironmentCompletedHandler>(handler);
        return true;
    }
    bool createController(zant::os::ControllerCompletedHandler* handler) override {
        // A controller can only be asked for while a window exists.
        if (!controllerAccepted || !windowExists)
            return false;
        pendingController = zant::os::HandlerRef<zant::os::ControllerCompletedHandler>(handler);
        return true;
    }
    bool hasController() const override { return controllerExists; }
    void closeController() override { forgetController(); }
    void setControllerVisible(bool visible) override { controllerVisible = visible; }
    void setControllerBounds(const Rect& bounds) override { controllerBounds = bounds; }
    void navigate(const std::string& uri) override { navigations.push_back(uri); }
    bool canGoBack() const override { return backAvailable; }
    void goBack() override { ++backs; }
    std::string source() const override { return currentSource; }

    void addAcceleratorKeyPressed(zant::os::AcceleratorKeyHandler* h) override { keyHandlers.emplace_back(h); }
    void addNavigationCompleted(zant::os::NavigationCompletedHandler* h) override { completedHandlers.emplace_back(h); }
    void addNewWindowRequested(zant::os::NewWindowRequestedHandler* h) override { newWindowHandlers.emplace_back(h); }
    void addNavigationStarting(zant::os::NavigationStartingHandler* h) override { startingHandlers.emplace_back(h); }

    // --- the toolkit's part ---

    bool environmentWaiting() const { return bool(pendingEnvironment); }
    bool controllerWaiting() const { return bool(pendingController); }

    void finishEnvironment(bool succeeded) {
        auto handler = std::move(pendingEnvironment);
        // The slot is emptied before the call, so the handler sees environmentWaiting() as false
        // and may start a new environment. Call this only while one is waiting.
        handler->invoke(succeeded);
    }
    // The view exists from here on when `succeeded`.
    void finishController(bool succeeded) {
        auto handler = std::move(pendingController);
        // A window destroyed between createController and this call leaves no controller even when
        // `succeeded` is true.
        controllerExists = succeeded && windowExists;
        controllerVisible = controllerExists;
        handler->invoke(succeeded);
    }
    // Finishes whichever creation steps are waiting.
    void makeReady() {
        // The environment is finished before the controller, matching the order in which the real
        // steps complete.
        if (environmentWaiting())
            finishEnvironment(true);
        if (controllerWaiting())
            finishController(true);
    }

    // A navigation to `uri` starts (from the page or from a navigate call); when nobody cancels
    // it, it completes: the view shows `uri`. Answers whether it went ahead.
    bool navigation(const std::string& uri) {
        zant::os::NavigationStartingArgs args;
        args.uri = uri;
        // The loop walks a copy, so handlers that add or clear handlers while running do not
        // disturb it. If any starting handler sets cancel, the source stays unchanged and no
        // completion handler runs.
        for (auto& handler : snapshot(startingHandlers))
            handler->invoke(args);
        if (args.cancel)
            return false;
        currentSource = uri;
        for (auto& handler : snapshot(completedHandlers))
            handler->invoke(*this);
        return true;
    }
    // The last navigate call goes through.
    bool finishLastNavigation() { return navigation(navigations.back()); }

    bool key(zant::os::KeyEventKind kind, unsigned virtualKey) {
        zant::os::AcceleratorKeyArgs args;
        args.kind = kind;
        args.virtualKey = virtualKey;
        for (auto& handler : snapshot(keyHandlers))
            handler->invoke(args);
        // Reports whether any handler marked the key as handled.
        return args.handled;
    }
    zant::os::NewWindowRequestedArgs newWindow(const std::string& uri) {
        zant::os::NewWindowRequestedArgs args;
        args.uri = uri;
        for (auto& handler : snapshot(newWindowHandlers))
            handler->invoke(*this, args);
        return args;
    }
    void clickButton(int id) { events.buttonClicked(id); }
    void windowSystemClose() { events.closeRequested(); }
    void resize(int width, int height) {
        clientWidth = width;
        clientHeight = height;
        events.resized(width, height);
    }
    void userMovedWindow(const Rect& rect) {
        windowRect = rect;
        events.moveSizeEnded();
    }
    // Runs what was posted so far (not what those tasks post).
    int runPosted() {
        // Swapping first means tasks posted by these tasks wait for the next call. The count
        // returned covers only the tasks run now.
        std::vector<std::function<void()>> tasks;
        tasks.swap(posted);
        for (auto& task : tasks)
            task();
        return int(tasks.size());
    }

    // Drops to zero after closeController or destroyWindow, which lets a test check that every
    // handler was let go.
    std::size_t handlerCount() const {
        return keyHandlers.size() + completedHandlers.size() + newWindowHandlers.size() + startingHandlers.size();
    }

    zant::os::WebViewWindowEvents events;
    std::vector<std::function<void()>> posted;

private:
    template <class Handler>
    static std::vector<zant::os::HandlerRef<Handler>> snapshot(const std::vector<zant::os::HandlerRef<Handler>>& list) {
        std::vector<zant::os::HandlerRef<Handler>> copy;
        for (const auto& handler : list)
            copy.emplace_back(handler.get());
        return copy;
    }

    // Shared by closeController and destroyWindow; the window's own state is not touched here.
    void forgetController() {
        controllerExists = controllerVisible = false;
        keyHandlers.clear();
        completedHandlers.clear();
        newWindowHandlers.clear();
        startingHandlers.clear();
    }

    zant::os::HandlerRef<zant::os::EnvironmentCompletedHandler> pendingEnvironment{nullptr};
    zant::os::HandlerRef<zant::os::ControllerCompletedHandler> pendingController{nullptr};
    std::vector<zant::os::HandlerRef<zant::os::AcceleratorKeyHandler>> keyHandlers;
    std::vector<zant::os::HandlerRef<zant::os::NavigationCompletedHandler>> completedHandlers;
    std::vector<zant::os::HandlerRef<zant::os::NewWindowRequestedHandler>> newWindowHandlers;
    std::vector<zant::os::HandlerRef<zant::os::NavigationStartingHandler>> startingHandlers;
};

} // namespace testkit
