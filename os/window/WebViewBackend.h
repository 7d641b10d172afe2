#pragma once

// A web view in its own window, for the client's pay and login window: a toolkit window with a
// header of owner-painted buttons and one web view below it. The shape follows the embedded
// browser the client was first written for (an environment, then a controller that places the
// view in the window, then the view with its events), so that the client's handling of every
// step stays the same; handlers are the counted objects of ComCallback.
//
// The real backend is WebKitGTK, made by the toolkit module (os/window/ToolkitModule.h) when a web view
// is first asked for; tests put in a scripted one. Plain C++ here: no toolkit header is needed to
// use it. Main thread only.

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "os/window/ComCallback.h"

struct GLFWwindow;

namespace zant {
namespace os {

class WebViewBackend;

// Screen or window pixels.
struct WebViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A window position the window system chooses.
constexpr int kDefaultWindowPosition = INT_MIN;

enum class WebViewButtonIcon {
    Back, // a triangle pointing left
    Home, // a house
};

struct WebViewButton {
    int id = 0;
    std::string label;
    WebViewButtonIcon icon = WebViewButtonIcon::Back;
    WebViewRect rect; // inside the window
};

struct WebViewWindowSpec {
    std::string title;
    // Position (or kDefaultWindowPosition) and size of the window's content area.
    WebViewRect rect;
    // The strip at the top that holds the buttons.
    int headerHeight = 0;
    std::vector<WebViewButton> buttons;
    // The game's window, which the web view window belongs to and stays above; may be null.
    GLFWwindow* owner = nullptr;
};

// What the window tells its owner. Each may be empty.
struct WebViewWindowEvents {
    std::function<void()> closeRequested; // the window system's close command
    std::function<void(int id)> buttonClicked;
    std::function<void(int width, int height)> resized; // new size of the content area
    std::function<void()> moveSizeEnded;                // the window's place or size settled
    std::function<void()> destroyed;
};

struct NavigationStartingArgs {
    std::string uri;
    bool cancel = false;
};

struct NewWindowRequestedArgs {
    std::string uri;
    // Set both to show the new window's content in the view that asked for it.
    bool openInSender = false;
    bool handled = false;
};

enum class KeyEventKind { KeyDown = 0, KeyUp = 1, SystemKeyDown = 2, SystemKeyUp = 3 };

// Virtual key numbers as the client's handlers know them.
constexpr unsigned kVirtualKeyEscape = 27;

struct AcceleratorKeyArgs {
    KeyEventKind kind = KeyEventKind::KeyDown;
    unsigned virtualKey = 0;
    bool handled = false;
};

using EnvironmentCompletedHandler = ComCallback<bool>; // true: the environment exists
using ControllerCompletedHandler = ComCallback<bool>;  // true: the view is in the window
using NavigationStartingHandler = ComCallback<NavigationStartingArgs&>;
using NavigationCompletedHandler = ComCallback<WebViewBackend&>; // the sender
using NewWindowRequestedHandler = ComCallback<WebViewBackend&, NewWindowRequestedArgs&>;
using AcceleratorKeyHandler = ComCallback<AcceleratorKeyArgs&>;

class WebViewBackend {
public:
    virtual ~WebViewBackend() = default;

    // Whether web views can be made here (a display, the toolkit initialised).
    virtual bool load() = 0;

    // --- the window: one at a time, created hidden ---
    virtual bool createWindow(const WebViewWindowSpec& spec, WebViewWindowEvents events) = 0;
    virtual bool hasWindow() const = 0;
    // Shows the window and brings it to the front.
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    // The controller goes with it; `destroyed` is reported before this returns.
    virtual void destroyWindow() = 0;
    virtual bool isWindowMinimised() const = 0;
    // Position on the screen and size of the content area.
    virtual bool getWindowRect(WebViewRect& rect) const = 0;
    virtual bool getClientSize(int& width, int& height) const = 0;
    virtual void moveButton(int id, const WebViewRect& rect) = 0;
    // Runs `task` from the event loop later (once), unless the backend goes first.
    virtual void post(std::function<void()> task) = 0;

    // --- the screen and the game's window ---
    virtual bool isOnAnyMonitor(const WebViewRect& rect) const = 0;
    // The game window's place (its frame's corner) and content size.
    virtual bool getOwnerRect(GLFWwindow* owner, WebViewRect& rect) const = 0;
    virtual void focusOwner(GLFWwindow* owner) = 0;

    // --- the web view: its environment, then its controller in the window ---
    // Both are made asynchronously: false when the request is refused at the call; otherwise
    // the handler (which the backend keeps a reference to until then) is invoked once, later,
    // from the event loop. The environment keeps nothing the pages leave (cache, cookies,
    // storage) on disk. A server whose certificate the system does not trust is accepted when it
    // chains to a root of the PEM file `trustedRoots` (empty: none), the roots the client's own
    // HTTPS requests trust.
    virtual bool createEnvironment(const std::string& trustedRoots, EnvironmentCompletedHandler* handler) = 0;
    virtual bool createController(ControllerCompletedHandler* handler) = 0;
    virtual bool hasController() const = 0;
    // Closes the controller and its view; their event handlers are let go.
    virtual void closeController() = 0;
    virtual void setControllerVisible(bool visible) = 0;
    virtual void setControllerBounds(const WebViewRect& bounds) = 0;

    // --- the view (only while a controller exists) ---
    virtual void navigate(const std::string& uri) = 0;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;
    // The address of the current page; empty when there is none.
    virtual std::string source() const = 0;

    // Handlers stay for as long as the view (the backend keeps a reference to each).
    virtual void addAcceleratorKeyPressed(AcceleratorKeyHandler* handler) = 0;
    virtual void addNavigationCompleted(NavigationCompletedHandler* handler) = 0;
    virtual void addNewWindowRequested(NewWindowRequestedHandler* handler) = 0;
    virtual void addNavigationStarting(NavigationStartingHandler* handler) = 0;
};

// The process-wide backend, made on the first call: WebKitGTK from the toolkit module, one that
// never loads when the module cannot be opened, or the one put in its place.
WebViewBackend* webViewBackend();
// Replaces the process-wide backend (tests); the old one goes first.
void setWebViewBackend(std::unique_ptr<WebViewBackend> backend);

} // namespace os
} // namespace zant
