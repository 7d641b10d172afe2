// The web view window on WebKitGTK (GTK 3, X11): a GtkWindow holding a GtkLayout, on which the
// header is painted and the buttons and the WebKitWebView are placed at the positions the client
// computes. The environment is an ephemeral WebKitWebContext (the pages' cache, cookies and
// storage stay in memory: login pages and addresses that carry tokens never reach the disk), the
// controller is the WebKitWebView widget. GTK runs on the game's main thread: its main context
// is pumped from the engine's event poll (the program's GLView::addEventSource, through the
// module's host), once per loop turn, so the window keeps working while the game sits in the
// background.

#include "os/toolkit/WebKitWebViewBackend.h"

#include "os/toolkit/ClientRootsTrust.h"
#include "os/toolkit/GtkStart.h"
#include "os/toolkit/ModuleHost.h"
#include "os/toolkit/PlainHttpFilter.h"
#include "os/toolkit/WebViewHeaderPainter.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <map>
#include <memory>
#include <set>
#include <utility>

namespace zant {
namespace os {

namespace {

const char* const kEventSourceKey = "zant.webview";
// Pending toolkit work handled per loop turn, at most; the rest waits for the next turn.
constexpr int kMaxDispatchesPerPump = 200;
// Turns given to WebKit to wind its views down before the game's window (and GLFW) goes.
constexpr int kShutdownTurns = 30;
constexpr unsigned kShutdownTurnMicroseconds = 16000;
// X11 has no "the user finished moving the window": the place counts as settled after this.
constexpr unsigned kSettleMilliseconds = 300;

// Handlers stay referenced while they run, even if the view lets go of them meanwhile.
template <class Handler, class... Args>
void invokeAll(const std::vector<HandlerRef<Handler>>& handlers, Args&&... args) {
    std::vector<HandlerRef<Handler>> running;
    for (const HandlerRef<Handler>& handler : handlers)
        running.emplace_back(handler.get());
    for (const HandlerRef<Handler>& handler : running)
        handler->invoke(args...);
}

// Virtual key numbers of the keys the client cares about; 0 for the others.
unsigned virtualKeyOf(guint keyval) {
    if (keyval == GDK_KEY_Escape)
        return kVirtualKeyEscape;
    const guint upper = gdk_keyval_to_upper(keyval);
    if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9'))
        return upper;
    return 0;
}

bool sameRect(const WebViewRect& a, const WebViewRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string systemFontFamily() {
    gchar* fontName = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-font-name", &fontName, nullptr);
    std::string family;
    if (fontName) {
        PangoFontDescription* font = pango_font_description_from_string(fontName);
        if (const char* name = pango_font_description_get_family(font))
            family = name;
        pango_font_description_free(font);
        g_free(fontName);
    }
    return family;
}

class WebKitWebViewBackend;

struct ButtonSlot {
    WebKitWebViewBackend* backend;
    WebViewButton button;
    GtkWidget* widget;
};

// A task for the GTK main loop that does nothing once its backend is gone.
struct PostedTask {
    std::weak_ptr<int> alive;
    std::function<void()> task;
};

class WebKitWebViewBackend : public WebViewBackend {
public:
    ~WebKitWebViewBackend() override {
        _alive.reset();
        _events = WebViewWindowEvents();
        destroyWindow();
        if (_context)
            g_object_unref(_context);
        if (_contentManager) {
            g_signal_handlers_disconnect_by_data(_contentManager, this);
            g_object_unref(_contentManager);
        }
        if (_loaded)
            moduleHost().removeEventSource(kEventSourceKey);
    }

    bool load() override {
        _loaded = startGtk();
        if (_loaded) {
            _fontFamily = systemFontFamily();
            listenToEngineLoop();
        }
        return _loaded;
    }

    // --- the window ---

    bool createWindow(const WebViewWindowSpec& spec, WebViewWindowEvents events) override {
        if (!_loaded)
            return false;
        if (_window)
            return true;
        listenToEngineLoop();
        _events = std::move(events);
        _headerHeight = spec.headerHeight;
        _window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(_window), spec.title.c_str());
        gtk_window_set_default_size(GTK_WINDOW(_window), spec.rect.width, spec.rect.height);
        if (spec.rect.x != kDefaultWindowPosition && spec.rect.y != kDefaultWindowPosition)
            gtk_window_move(GTK_WINDOW(_window), spec.rect.x, spec.rect.y);
        _layout = gtk_layout_new(nullptr, nullptr);
        gtk_container_add(GTK_CONTAINER(_window), _layout);
        for (const WebViewButton& button : spec.buttons)
            addButton(button);

        g_signal_connect(_layout, "draw", G_CALLBACK(onLayoutDraw), this);
        g_signal_connect(_window, "delete-event", G_CALLBACK(onDeleteEvent), this);
        g_signal_connect(_window, "destroy", G_CALLBACK(onDestroy), this);
        g_signal_connect(_window, "key-press-event", G_CALLBACK(onKey), this);
        g_signal_connect(_window, "key-release-event", G_CALLBACK(onKey), this);
        g_signal_connect(_window, "configure-event", G_CALLBACK(onConfigure), this);
        gtk_widget_show_all(_layout);
        gtk_widget_realize(_window);
        belongTo(spec.owner);
        gtk_window_get_size(GTK_WINDOW(_window), &_clientWidth, &_clientHeight);
        return true;
    }

    bool hasWindow() const override { return _window != nullptr; }

    void showWindow() override {
        if (!_window)
            return;
        // A hidden window forgets its place with some window managers; it comes back where it was.
        if (_placeKnown)
            gtk_window_move(GTK_WINDOW(_window), _place.x, _place.y);
        gtk_widget_show(_window);
        gtk_window_present(GTK_WINDOW(_window));
        getWindowRect(_settledRect);
    }

    void hideWindow() override {
        if (!_window)
            return;
        _placeKnown = getWindowRect(_place);
        gtk_widget_hide(_window);
    }

    void destroyWindow() override {
        if (_window)
            gtk_widget_destroy(_window); // onDestroy does the rest
    }

    bool isWindowMinimised() const override {
        GdkWindow* window = _window ? gtk_widget_get_window(_window) : nullptr;
        return window && (gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED);
    }

    bool getWindowRect(WebViewRect& rect) const override {
        if (!_window)
            return false;
        gtk_window_get_position(GTK_WINDOW(_window), &rect.x, &rect.y);
        gtk_window_get_size(GTK_WINDOW(_window), &rect.width, &rect.height);
        return true;
    }

    bool getClientSize(int& width, int& height) const override {
        if (!_window)
            return false;
        width = _clientWidth;
        height = _clientHeight;
        return true;
    }

    void moveButton(int id, const WebViewRect& rect) override {
        const auto found = _buttons.find(id);
        if (found == _buttons.end())
            return;
        ButtonSlot& slot = *found->second;
        slot.button.rect = rect;
        gtk_layout_move(GTK_LAYOUT(_layout), slot.widget, rect.x, rect.y);
        gtk_widget_set_size_request(slot.widget, rect.width, rect.height);
    }

    void post(std::function<void()> task) override { runLater(std::move(task)); }

    // --- the screen and the game's window ---

    bool isOnAnyMonitor(const WebViewRect& rect) const override {
        GdkDisplay* display = _loaded ? gdk_display_get_default() : nullptr;
        if (!display)
            return false;
        const GdkRectangle wanted{rect.x, rect.y, rect.width, rect.height};
        for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
            GdkRectangle area;
            gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
            if (gdk_rectangle_intersect(&wanted, &area, nullptr))
                return true;
        }
        return false;
    }

    bool getOwnerRect(GLFWwindow* owner, WebViewRect& rect) const override {
        if (!owner)
            return false;
        int left = 0;
        int top = 0;
        glfwGetWindowPos(owner, &rect.x, &rect.y);
        glfwGetWindowSize(owner, &rect.width, &rect.height);
        glfwGetWindowFrameSize(owner, &left, &top, nullptr, nullptr);
        rect.x -= left;
        rect.y -= top;
        return rect.width > 0 && rect.height > 0;
    }

    void focusOwner(GLFWwindow* owner) override {
        if (owner)
            glfwFocusWindow(owner);
    }

    // --- the web view ---

    bool createEnvironment(const std::string& trustedRoots, EnvironmentCompletedHandler* handler) override {
        if (!_loaded)
            return false;
        _trustedRoots = trustedRoots;
        auto kept = std::make_shared<HandlerRef<EnvironmentCompletedHandler>>(handler);
        runLater([this, kept] {
            makeContext();
            withPlainHttpBlocked([kept](bool ready) { (*kept)->invoke(ready); });
        });
        return true;
    }

    bool createController(ControllerCompletedHandler* handler) override {
        if (!_window || !_context)
            return false;
        auto kept = std::make_shared<HandlerRef<ControllerCompletedHandler>>(handler);
        runLater([this, kept] { (*kept)->invoke(makeView()); });
        return true;
    }

    bool hasController() const override { return _view != nullptr; }

    void closeController() override {
        WebKitWebView* view = _view;
        forgetView();
        if (view) {
            g_signal_handlers_disconnect_by_data(view, this);
            gtk_widget_destroy(GTK_WIDGET(view));
        }
    }

    void setControllerVisible(bool visible) override {
        if (_view)
            gtk_widget_set_visible(GTK_WIDGET(_view), visible);
    }

    void setControllerBounds(const WebViewRect& bounds) override {
        if (!_view)
            return;
        gtk_layout_move(GTK_LAYOUT(_layout), GTK_WIDGET(_view), bounds.x, bounds.y);
        gtk_widget_set_size_request(GTK_WIDGET(_view), bounds.width, bounds.height);
    }

    void navigate(const std::string& uri) override {
        if (_view)
            webkit_web_view_load_uri(_view, uri.c_str());
    }

    bool canGoBack() const override { return _view && webkit_web_view_can_go_back(_view); }

    void goBack() override {
        if (_view)
            webkit_web_view_go_back(_view);
    }

    // The address of the document on show. The view's own address already names a page that
    // was only asked for, and the previous page may finish loading after that request.
    std::string source() const override {
        if (!_view)
            return std::string();
        WebKitWebResource* document = webkit_web_view_get_main_resource(_view);
        const char* uri = document ? webkit_web_resource_get_uri(document) : webkit_web_view_get_uri(_view);
        return uri ? uri : "";
    }

    void addAcceleratorKeyPressed(AcceleratorKeyHandler* handler) override { _keyHandlers.emplace_back(handler); }
    void addNavigationCompleted(NavigationCompletedHandler* handler) override {
        _completedHandlers.emplace_back(handler);
    }
    void addNewWindowRequested(NewWindowRequestedHandler* handler) override {
        _newWindowHandlers.emplace_back(handler);
    }
    void addNavigationStarting(NavigationStartingHandler* handler) override { _startingHandlers.emplace_back(handler); }

private:
    // --- the engine's loop ---

    void listenToEngineLoop() {
        moduleHost().addEventSource(kEventSourceKey, {[] { pump(); }, [this] { shutdown(); }});
    }

    static void pump() {
        // WebKit may leave its own GL context current; the game's view makes its own current again.
        gdk_gl_context_clear_current();
        for (int i = 0; i < kMaxDispatchesPerPump && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
    }

    // The game's window is going: the web view window goes first, and WebKit gets a few turns
    // to wind its views down before the window system connection it shares is closed. The
    // backend stays on the loop of whatever view comes next, so work still under way (a web
    // view being made) can finish.
    void shutdown() {
        listenToEngineLoop();
        if (!_window)
            return;
        gtk_widget_hide(_window);
        destroyWindow();
        for (int turn = 0; turn < kShutdownTurns; ++turn) {
            pump();
            g_usleep(kShutdownTurnMicroseconds);
        }
    }

    void runLater(std::function<void()> task) {
        auto* posted = new PostedTask{_alive, std::move(task)};
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            [](gpointer data) -> gboolean {
                auto* posted = static_cast<PostedTask*>(data);
                if (posted->alive.lock())
                    posted->task();
                return G_SOURCE_REMOVE;
            },
            posted, [](gpointer data) { delete static_cast<PostedTask*>(data); });
    }

    // --- building ---

    void addButton(const WebViewButton& button) {
        auto slot = std::make_unique<ButtonSlot>(ButtonSlot{this, button, gtk_button_new()});
        GtkWidget* widget = slot->widget;
        gtk_widget_set_name(widget, ("pay-button-" + std::to_string(button.id)).c_str());
        // Clicking a header button leaves the keyboard with the page.
        gtk_widget_set_can_focus(widget, FALSE);
        gtk_widget_set_size_request(widget, button.rect.width, button.rect.height);
        gtk_layout_put(GTK_LAYOUT(_layout), widget, button.rect.x, button.rect.y);
        g_signal_connect(widget, "draw", G_CALLBACK(onButtonDraw), slot.get());
        g_signal_connect(widget, "clicked", G_CALLBACK(onButtonClicked), slot.get());
        _buttons[button.id] = std::move(slot);
    }

    // Sets the owner as the window's transient parent: it stays above the game's window.
    void belongTo(GLFWwindow* owner) {
        GdkWindow* window = gtk_widget_get_window(_window);
        if (!owner || !window || !GDK_IS_X11_WINDOW(window))
            return;
        const Window ownerWindow = glfwGetX11Window(owner);
        if (ownerWindow)
            XSetTransientForHint(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), ownerWindow);
    }

    void makeContext() {
        if (!_context)
            _context = webkit_web_context_new_ephemeral();
    }

    // Views are made only once the filter that keeps their loads off plain http is in place;
    // without it there is no view (logged).
    void withPlainHttpBlocked(std::function<void(bool)> then) {
        if (_contentManager || !_context) {
            then(_context != nullptr);
            return;
        }
        std::weak_ptr<int> alive = _alive;
        makePlainHttpFilter([this, alive, then = std::move(then)](WebKitUserContentFilter* filter) {
            if (!alive.lock())
                return;
            if (filter && !_contentManager) {
                _contentManager = webkit_user_content_manager_new();
                webkit_user_content_manager_add_filter(_contentManager, filter);
                addBlockedLoadNotice(_contentManager);
                g_signal_connect(_contentManager, "script-message-received::" ZANT_PLAIN_HTTP_NOTICE,
                                 G_CALLBACK(onPlainLoadBlocked), this);
            }
            if (!_contentManager)
                moduleHost().log("[ZANT] web view: the filter that blocks plain http could not be made");
            then(_contentManager != nullptr);
        });
    }

    bool makeView() {
        if (_view)
            return true;
        if (!_window || !_context || !_contentManager)
            return false;
        _view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", _context, "user-content-manager",
                                             _contentManager, nullptr));
        // Pages open their pop-ups (payment and sign-in steps) into this same view.
        webkit_settings_set_javascript_can_open_windows_automatically(webkit_web_view_get_settings(_view), TRUE);
        g_signal_connect(_view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
        g_signal_connect(_view, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect(_view, "create", G_CALLBACK(onCreate), this);
        g_signal_connect(_view, "load-failed-with-tls-errors", G_CALLBACK(onTlsErrors), this);
        gtk_layout_put(GTK_LAYOUT(_layout), GTK_WIDGET(_view), 0, _headerHeight);
        gtk_widget_show(GTK_WIDGET(_view));
        return true;
    }

    void forgetView() {
        _view = nullptr;
        _keyHandlers.clear();
        _completedHandlers.clear();
        _newWindowHandlers.clear();
        _startingHandlers.clear();
    }

    // --- window signals ---

    static gboolean onLayoutDraw(GtkWidget* layout, cairo_t* cr, gpointer data) {
        auto* self = static_cast<WebKitWebViewBackend*>(data);
        if (gtk_cairo_should_draw_window(cr, gtk_layout_get_bin_window(GTK_LAYOUT(layout))))
            paintWebViewHeader(cr, gtk_widget_get_allocated_width(layout), self->_headerHeight);
        return FALSE; // the children are drawn on top
    }

    static gboolean onButtonDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
        const ButtonSlot* slot = static_cast<ButtonSlot*>(data);
        GtkAllocation allocation;
        gtk_widget_get_allocation(widget, &allocation);
        const GtkStateFlags state = gtk_widget_get_state_flags(widget);
        PaintedButton painted;
        painted.width = allocation.width;
        painted.height = allocation.height;
        painted.top = allocation.y;
        painted.headerWidth = gtk_widget_get_allocated_width(slot->backend->_layout);
        painted.headerHeight = slot->backend->_headerHeight;
        painted.icon = slot->button.icon;
        painted.label = slot->button.label;
        painted.fontFamily = slot->backend->_fontFamily;
        painted.hovered = (state & GTK_STATE_FLAG_PRELIGHT) != 0;
        painted.pressed = (state & GTK_STATE_FLAG_ACTIVE) != 0;
        paintWebViewButton(cr, painted);
        return TRUE;
    }

    static void onButtonClicked(GtkWidget*, gpointer data) {
        const ButtonSlot* slot = static_cast<ButtonSlot*>(data);
        if (slot->backend->_events.buttonClicked)
            slot->backend->_events.buttonClicked(slot->button.id);
    }

    static gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
        auto* self = static_cast<WebKitWebViewBackend*>(data);
        if (self->_events.closeRequested)
            self->_events.closeRequested();
        return TRUE; // the owner decides; the window is never destroyed by this
    }

    static void onDestroy(GtkWidget*, gpointer data) {
        auto* self = static_cast<WebKitWebViewBackend*>(data);
        self->forgetView();
        self->_buttons.clear();
        self->_window = self->_layout = nullptr;
        self->_placeKnown = false;
        if (self->_settleTimer) {
            g_source_remove(self->_settleTimer);
            self->_settleTimer = 0;
        }
        if (self->_events.destroyed)
            self->_events.destroyed();
    }

    static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
        auto* self = static_cast<WebKitWebViewBackend*>(data);
        if (!self->_view || self->_keyHandlers.empty())
            return FALSE;
        const bool down = event->type == GDK_KEY_PRESS;
        const bool alt = (event->state & GDK_MOD1_MASK) != 0;
        AcceleratorKeyArgs args;
        args.kind = alt ? (down ? KeyEventKind::SystemKeyDown : KeyEventKind::SystemKeyUp)
                        : (down ? KeyEventKind::KeyDown : KeyEventKind::KeyUp);
        args.virtualKey = virtualKeyOf(event->keyval);
        invokeAll(self->_keyHandlers, args);
        return args.handled;
    }

    static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
        auto* self = static_cast<WebKitWebViewBackend*>(data);
        if (event->width != self->_clientWidth || event->height != self->_clientHeight) {
            self->_clientWidth = event->width;
            self->_clientHeight = event->height;
            if (self->_events.resized)
                self->_events.resized(event->width, event->height);
        }
        if (self->_settleTimer)
            g_source_remove(self->_settleTimer);
        self->_settleTimer = g_timeout_add(kSettleMilliseconds, onSettled, self);
        return FALSE;
    }

    static gboolean onSettled(gpointer data) {
        auto* self = static_cast<WebKitWebViewBackend*>(data);
        self->_settleTimer = 0;
        WebViewRect rect;
        if (self->getWindowRect(rect) && gtk_widget_get_visible(self->_window) && !sameRect(rect, self->_settledRect)) {
            self->_settledRect = rect;
            if (self->_events.moveSizeEnded)
                self->_events.moveSizeEnded();
        }
        return G_SOURCE_REMOVE;
    }

    // --- view signals ---

    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
        auto* self = static_cast<WebKitWebViewBackend*>(data);
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
            return FALSE;
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (!uri)
            return FALSE;
        NavigationStartingArgs args;
        args.uri = uri;
        invokeAll(self->_startingHandlers, args);
        if (!args.cancel)
            return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<WebKitWebViewBackend*>(data);
        if (event == WEBKIT_LOAD_STARTED && view == self->_view)
            self->_plainLoadLogged = false;
        if (event == WEBKIT_LOAD_FINISHED && view == self->_view)
            invokeAll(self->_completedHandlers, static_cast<WebViewBackend&>(*self));
    }

    // The filter has blocked a load; a page that asks for many says so once. The address may
    // carry what the page was sending, so it is not logged.
    static void onPlainLoadBlocked(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
        auto* self = static_cast<WebKitWebViewBackend*>(data);
        if (self->_plainLoadLogged)
            return;
        self->_plainLoadLogged = true;
        moduleHost().log("[ZANT] web view blocked a plain http load of the page");
    }

    // A server the system does not trust but the client's roots do: its certificate is accepted
    // for its host (once; a second failure there is final) and the page is asked for again.
    static gboolean onTlsErrors(WebKitWebView* view, gchar* failingUri, GTlsCertificate* certificate,
                                GTlsCertificateFlags errors, gpointer data) {
        auto* self = static_cast<WebKitWebViewBackend*>(data);
        const std::string host = hostTrustedByClientRoots(self->_trustedRoots, failingUri, certificate, errors);
        if (host.empty() || view != self->_view || !self->_hostsTrusted.insert(host).second)
            return FALSE;
        webkit_web_context_allow_tls_certificate_for_host(self->_context, certificate, host.c_str());
        webkit_web_view_load_uri(view, failingUri);
        return TRUE;
    }

    // A page asks for a new window; no other window is ever made.
    static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer data) {
        auto* self = static_cast<WebKitWebViewBackend*>(data);
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = webkit_uri_request_get_uri(request);
        NewWindowRequestedArgs args;
        args.uri = uri ? uri : "";
        invokeAll(self->_newWindowHandlers, static_cast<WebViewBackend&>(*self), args);
        if (args.handled && args.openInSender && view == self->_view)
            webkit_web_view_load_request(view, request);
        return nullptr;
    }

    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool _loaded = false;
    std::string _fontFamily;
    WebViewWindowEvents _events;
    GtkWidget* _window = nullptr;
    GtkWidget* _layout = nullptr;
    std::map<int, std::unique_ptr<ButtonSlot>> _buttons;
    int _headerHeight = 0;
    int _clientWidth = 0;
    int _clientHeight = 0;
    WebViewRect _place;
    bool _placeKnown = false;
    WebViewRect _settledRect;
    guint _settleTimer = 0;

    WebKitWebContext* _context = nullptr;
    WebKitUserContentManager* _contentManager = nullptr;
    bool _plainLoadLogged = false;
    std::string _trustedRoots;
    std::set<std::string> _hostsTrusted;
    WebKitWebView* _view = nullptr;
    std::vector<HandlerRef<AcceleratorKeyHandler>> _keyHandlers;
    std::vector<HandlerRef<NavigationCompletedHandler>> _completedHandlers;
    std::vector<HandlerRef<NewWindowRequestedHandler>> _newWindowHandlers;
    std::vector<HandlerRef<NavigationStartingHandler>> _startingHandlers;
};

} // namespace

std::unique_ptr<WebViewBackend> makeWebKitWebViewBackend() {
    return std::make_unique<WebKitWebViewBackend>();
}

} // namespace os
} // namespace zant
