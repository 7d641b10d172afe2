// An edit window on GTK 3: an undecorated window of the game's window holding a GtkEntry (one
// line) or a scrolled GtkTextView (several lines), moved over the game's content area. It
// keeps working while the game runs: the toolkit's events are pumped from the engine's event
// poll (the host's addEventSource), once per loop turn.

#include "os/toolkit/GtkEditWindow.h"
#include "os/toolkit/GtkWindowOwner.h"
#include "os/toolkit/ModuleHost.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>

namespace zant {
namespace os {

namespace {

const char* const kEventSourceKey = "zant.editwindows";
// The failure code of a font the toolkit refuses.
constexpr unsigned kErrorInvalidParameter = 87;

// A CSS string holding the text: quotes and backslashes escaped, control characters dropped.
std::string cssString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (static_cast<unsigned char>(c) >= 0x20)
            quoted += c;
    }
    return quoted + "\"";
}

class GtkEditFont : public EditFont {
public:
    explicit GtkEditFont(GtkCssProvider* provider) : provider(provider) {}
    ~GtkEditFont() override { g_object_unref(provider); }

    GtkCssProvider* const provider;
};

class GtkEditWindow : public EditWindow {
public:
    GtkEditWindow(GLFWwindow* owner, bool multiLine) : _owner(owner) {
        _window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        g_object_ref_sink(_window);
        gtk_window_set_decorated(GTK_WINDOW(_window), FALSE);
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(_window), TRUE);
        gtk_window_set_skip_pager_hint(GTK_WINDOW(_window), TRUE);
        gtk_window_set_type_hint(GTK_WINDOW(_window), GDK_WINDOW_TYPE_HINT_UTILITY);
        if (multiLine) {
            GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
            gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_ALWAYS);
            gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
            _editor = gtk_text_view_new();
            gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(_editor), GTK_WRAP_WORD_CHAR);
            gtk_container_add(GTK_CONTAINER(scroller), _editor);
            gtk_container_add(GTK_CONTAINER(_window), scroller);
        } else {
            _editor = gtk_entry_new();
            gtk_container_add(GTK_CONTAINER(_window), _editor);
        }
        // Toolkit events reach the window while the game's loop runs.
        moduleHost().addEventSource(kEventSourceKey, {pumpToolkitEvents, nullptr});
    }

    ~GtkEditWindow() override {
        setFont(nullptr);
        gtk_widget_destroy(_window);
        g_object_unref(_window);
    }

    void showAt(const DialogRect& rect) override {
        int left = 0;
        int top = 0;
        if (_owner)
            glfwGetWindowPos(_owner, &left, &top);
        gtk_widget_set_size_request(_window, std::max(rect.width, 1), std::max(rect.height, 1));
        gtk_window_resize(GTK_WINDOW(_window), std::max(rect.width, 1), std::max(rect.height, 1));
        gtk_window_move(GTK_WINDOW(_window), left + rect.x, top + rect.y);
        belongToGameWindow(_window, _owner);
        gtk_widget_show_all(_window);
        gtk_window_present(GTK_WINDOW(_window));
        gtk_widget_grab_focus(_editor);
    }

    void setFont(std::shared_ptr<EditFont> font) override {
        GtkStyleContext* style = gtk_widget_get_style_context(_editor);
        if (_font)
            gtk_style_context_remove_provider(style, GTK_STYLE_PROVIDER(static_cast<GtkEditFont&>(*_font).provider));
        _font = std::move(font);
        if (_font)
            gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(static_cast<GtkEditFont&>(*_font).provider),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }

private:
    GLFWwindow* _owner;
    GtkWidget* _window = nullptr;
    GtkWidget* _editor = nullptr;
    std::shared_ptr<EditFont> _font;
};

} // namespace

std::unique_ptr<EditWindow> makeGtkEditWindow(GLFWwindow* owner, bool multiLine) {
    return std::make_unique<GtkEditWindow>(owner, multiLine);
}

// The height is the characters' height in pixels; 0 keeps the toolkit's size, an empty face its
// family.
std::shared_ptr<EditFont> makeGtkEditFont(const std::string& face, int pixelHeight, unsigned& errorCode) {
    std::string css = "* {";
    if (!face.empty())
        css += " font-family: " + cssString(face) + ";";
    if (pixelHeight != 0)
        css += " font-size: " + std::to_string(std::abs(pixelHeight)) + "px;";
    css += " }";
    GtkCssProvider* provider = gtk_css_provider_new();
    if (!gtk_css_provider_load_from_data(provider, css.c_str(), gssize(css.size()), nullptr)) {
        g_object_unref(provider);
        errorCode = kErrorInvalidParameter;
        return nullptr;
    }
    return std::make_shared<GtkEditFont>(provider);
}

} // namespace os
} // namespace zant
