// The About box over a real game window, on an X server of this program's own: it opens from a
// frame of the game's loop, the loop runs no frame while it is open, and a real key or click
// sent through the X server closes it, after which the loop goes on.

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "os/window/WindowMessage.h"
#include "player/services/PlayerWin.h"
#include "shell/ShellWindowProc.h"
#include "shell/SimulatorWin.h"
#include "tests/kit/Display.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/GtkToplevels.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/PrivateDisplay.h"
#include "tests/kit/TestFiles.h"
#include "tests/shell/shell_singletons.h"

#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <chrono>
#include <string>

using namespace cocos2d;

namespace {

// The keys and the pointer go to the box: no other test's window may take the focus.
ZANT_PRIVATE_DISPLAY();

constexpr guint kTickMilliseconds = 100;
// Ticks the box stays open before it is answered: a loop that went on would run frames meanwhile.
constexpr int kOpenTicks = 5;
constexpr auto kDeadline = std::chrono::seconds(30);

enum class Closer { Return, Escape, ClickOk };

GtkWidget* shownMessageDialog() {
    return testkit::findToplevel(
        [](GtkWidget* window) { return GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_mapped(window); });
}

// A real key press and release from the X server's test extension, to the box, which gets the
// keyboard focus first (the test display runs no window manager).
void pressKey(GdkWindow* window, KeySym key) {
    Display* display = GDK_WINDOW_XDISPLAY(window);
    XSetInputFocus(display, GDK_WINDOW_XID(window), RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

// The pointer to the middle of the widget, then a press and release of its first button.
void clickOn(GtkWidget* widget) {
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), 0, 0, &x, &y);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(window, &originX, &originY);
    Display* display = GDK_WINDOW_XDISPLAY(window);
    XTestFakeMotionEvent(display, DefaultScreen(display), originX + x + gtk_widget_get_allocated_width(widget) / 2,
                         originY + y + gtk_widget_get_allocated_height(widget) / 2, CurrentTime);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XFlush(display);
}

// What the box showed, and the game's frames while it was open. Its ticks run inside the box's
// modal loop, on the game's thread.
class AboutWatcher {
public:
    explicit AboutWatcher(Closer closer) : _closer(closer), _deadline(std::chrono::steady_clock::now() + kDeadline) {
        _source = g_timeout_add(kTickMilliseconds, &AboutWatcher::tick, this);
    }
    ~AboutWatcher() { g_source_remove(_source); }

    bool timedOut = false;
    bool answered = false;
    std::string title;
    std::string text;
    std::string okLabel;
    unsigned long owner = 0;
    unsigned framesWhenShown = 0;
    unsigned framesWhenAnswered = 0;

private:
    static gboolean tick(gpointer data) {
        static_cast<AboutWatcher*>(data)->watch(shownMessageDialog());
        return G_SOURCE_CONTINUE;
    }

    void watch(GtkWidget* dialog) {
        if (std::chrono::steady_clock::now() > _deadline) {
            timedOut = true;
            if (dialog)
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            return;
        }
        if (!dialog || answered)
            return;
        if (_ticksOpen++ == 0)
            read(dialog);
        else if (_ticksOpen > kOpenTicks)
            answer(dialog);
    }

    void read(GtkWidget* dialog) {
        framesWhenShown = Director::getInstance()->getTotalFrames();
        title = gtk_window_get_title(GTK_WINDOW(dialog));
        gchar* shownText = nullptr;
        g_object_get(dialog, "text", &shownText, nullptr);
        text = shownText ? shownText : "";
        g_free(shownText);
        if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK))
            okLabel = gtk_button_get_label(GTK_BUTTON(ok));
        GdkWindow* window = gtk_widget_get_window(dialog);
        Window transientFor = 0;
        if (XGetTransientForHint(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), &transientFor))
            owner = transientFor;
    }

    void answer(GtkWidget* dialog) {
        framesWhenAnswered = Director::getInstance()->getTotalFrames();
        answered = true;
        switch (_closer) {
        case Closer::Return:
            pressKey(gtk_widget_get_window(dialog), XK_Return);
            break;
        case Closer::Escape:
            pressKey(gtk_widget_get_window(dialog), XK_Escape);
            break;
        case Closer::ClickOk:
            clickOn(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK));
            break;
        }
    }

    Closer _closer;
    std::chrono::steady_clock::time_point _deadline;
    guint _source = 0;
    int _ticksOpen = 0;
};

struct AboutCase {
    const char* name;
    Closer closer;
    // Opened from the About item of the shell's menu bar instead of the window's About command.
    bool fromMenuBar;
};

class AboutDialog : public testing::TestWithParam<AboutCase> {
protected:
    void SetUp() override {
        ZANT_SKIP_WITHOUT_DISPLAY();
        unsetenv("ZANT_HEADLESS");
        testkit::writeFileAtomically(game.path() + "config.json",
                                     R"({"init_cfg": {"width": 320, "height": 240, "isLandscape": true}})");
    }
    void TearDown() override {
        releaseShellSingletons();
        FileUtils::getInstance()->setSearchPaths({});
        FileUtils::getInstance()->setWritablePath("");
    }

    testkit::TempFolder game{"zant-about"};
    testkit::LogCapture log;
};

TEST_P(AboutDialog, ModalOverTheGameWindowUntilClosed) {
    SimulatorWin* shell = SimulatorWin::getInstance();
    shell->setArguments({"zant-client", "-workdir", game.path()});
    ASSERT_EQ(shell->prepareRun(), 0) << testing::PrintToString(log.lines());
    ASSERT_NE(shell->getMainWindow(), nullptr) << "no game window";

    uint32_t command = kAboutCommandId;
    if (GetParam().fromMenuBar) {
        shell->setupMenuBar();
        command = static_cast<player::PlayerMenuItemWin*>(
                      player::PlayerProtocol::getInstance()->getMenuService()->getItem("ABOUT_MENUITEM"))
                      ->getCommandId();
    }

    const testkit::FrameStepper frames;
    frames.step(3);
    AboutWatcher watcher(GetParam().closer);
    bool closed = false;
    Director::getInstance()->getScheduler()->performFunctionInCocosThread([&] {
        zant::os::sendWindowMessage(zant::os::WindowMessage::command(command));
        closed = true;
    });
    // The loop goes on once the box is closed.
    const unsigned framesBefore = Director::getInstance()->getTotalFrames();
    EXPECT_TRUE(frames.stepUntil([&] { return closed && Director::getInstance()->getTotalFrames() > framesBefore + 3; },
                                 std::chrono::seconds(60)));

    EXPECT_FALSE(watcher.timedOut);
    EXPECT_TRUE(watcher.answered);
    EXPECT_EQ(watcher.title, "About Simulator");
    EXPECT_EQ(watcher.text, "Cocos Simulator");
    EXPECT_EQ(watcher.okLabel, "_OK");
    EXPECT_EQ(watcher.owner, glfwGetX11Window(shell->getMainWindow()));
    EXPECT_EQ(watcher.framesWhenAnswered, watcher.framesWhenShown);
    EXPECT_EQ(shownMessageDialog(), nullptr);
    EXPECT_FALSE(log.contains("About Simulator: Cocos Simulator"));
}

INSTANTIATE_TEST_SUITE_P(Closers, AboutDialog,
                         testing::Values(AboutCase{"Return", Closer::Return, false},
                                         AboutCase{"Escape", Closer::Escape, false},
                                         AboutCase{"ClickOk", Closer::ClickOk, false},
                                         AboutCase{"MenuBarItem", Closer::Return, true}),
                         [](const testing::TestParamInfo<AboutCase>& info) { return std::string(info.param.name); });

} // namespace
