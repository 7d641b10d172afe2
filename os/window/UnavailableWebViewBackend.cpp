/*
 * A web view backend in which nothing ever exists: load and every create call answer false, every
 * query answers false or empty, and every command does nothing. Handlers passed to
 * createEnvironment, createController or the add calls are never invoked and never given a
 * reference, so their callers' own references alone decide when they are freed.
 */
#include "os/window/UnavailableWebViewBackend.h"

namespace zant {
namespace os {

namespace {

// Nothing exists, so every question is answered no and every command has nothing to act on.
class UnavailableWebViewBackend : public WebViewBackend {
public:
    bool load() override { return false; }

    // Fails without keeping the events, so no window event ever arrives.
    bool createWindow(const WebViewWindowSpec&, WebViewWindowEvents) override { return false; }
    bool hasWindow() const override { return false; }
    void showWindow() override {}
    void hideWindow() override {}
    void destroyWindow() override {}
    bool isWindowMinimised() const override { return false; }
    bool getWindowRect(WebViewRect&) const override { return false; }
    bool getClientSize(int&, int&) const override { return false; }
    void moveButton(int, const WebViewRect&) override {}
    // The task is dropped and never run, so callers must not wait on it.
    void post(std::function<void()>) override {}

    // No monitor is known, so every rectangle counts as off-screen.
    bool isOnAnyMonitor(const WebViewRect&) const override { return false; }
    bool getOwnerRect(GLFWwindow*, WebViewRect&) const override { return false; }
    void focusOwner(GLFWwindow*) override {}

    // The completion handler is never called; the false return is the only answer.
    bool createEnvironment(const std::string&, EnvironmentCompletedHandler*) override { return false; }
    bool createController(ControllerCompletedHandler*) override { return false; }
    bool hasController() const override { return false; }
    void closeController() override {}
    void setControllerVisible(bool) override {}
    void setControllerBounds(const WebViewRect&) override {}

    void navigate(const std::string&) override {}
    bool canGoBack() const override { return false; }
    void goBack() override {}
    std::string source() const override { return std::string(); }

    // The handler is not registered, so these events never fire.
    void addAcceleratorKeyPressed(AcceleratorKeyHandler*) override {}
    void addNavigationCompleted(NavigationCompletedHandler*) override {}
    void addNewWindowRequested(NewWindowRequestedHandler*) override {}
    void addNavigationStarting(NavigationStartingHandler*) override {}
};

} // namespace

// Each call makes a separate object; they share no state.
std::unique_ptr<WebViewBackend> makeUnavailableWebViewBackend() {
    return std::make_unique<UnavailableWebViewBackend>();
}

} // namespace os
} // namespace zant
