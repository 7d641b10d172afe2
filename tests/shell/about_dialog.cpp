// The About box over a real game window, on an X server of this program's own: it opens from a
// frame of the game's loop, the loop runs no frame while it is open, and a real key or click
// sent through the X server closes it, after which the loop goes on. A click and a key made on
// the game window while the box is open never reach the game.

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerTouch.h"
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
#include <functional>
#include <string>
#include <vector>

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

// A real click in the middle of the game's window and a real key (Space) with the keyboard focus
// on it, handled by the X server before this returns. The box is kept off that spot.
void clickAndTypeOnGame(GLFWwindow* game) {
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    glfwGetWindowPos(game, &x, &y);
    glfwGetWindowSize(game, &width, &height);
    XTestFakeMotionEvent(display, DefaultScreen(display), x + width / 2, y + height / 2, CurrentTime);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XSetInputFocus(display, glfwGetX11Window(game), RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, XK_space);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

// What the box showed, and the game's frames while it was open. Its ticks run inside the box's
// modal loop, on the game's thread.
class AboutWatcher {
public:
    // `whileOpen` runs once, a tick after the box was first seen.
    explicit AboutWatcher(Closer closer, std::function<void()> whileOpen = nullptr)
        : _closer(closer), _whileOpen(std::move(whileOpen)), _deadline(std::chrono::steady_clock::now() + kDeadline) {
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
        else if (_ticksOpen == 2 && _whileOpen)
            _whileOpen();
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
    std::function<void()> _whileOpen;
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

class AboutDialogInput : public AboutDialog {};

// The game's touches that began and keys pressed, each with its frame.
class GameInput {
public:
    GameInput() {
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch*, Event*) {
            note("touch");
            return true;
        };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](EventKeyboard::KeyCode, Event*) { note("key"); };
        for (EventListener* listener : {static_cast<EventListener*>(touches), static_cast<EventListener*>(keys)}) {
            events->addEventListenerWithFixedPriority(listener, 1);
            _listeners.push_back(listener);
        }
    }
    ~GameInput() {
        for (EventListener* listener : _listeners)
            Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    }
    GameInput(const GameInput&) = delete;
    GameInput& operator=(const GameInput&) = delete;

    std::vector<std::string> heard;

private:
    void note(const char* what) {
        heard.push_back(std::string(what) + " at frame " + std::to_string(Director::getInstance()->getTotalFrames()));
    }
    std::vector<EventListener*> _listeners;
};

// The box disables the game's window: a click and a key made there while it is open are dropped,
// not handed to the game when the box has gone. The same click and key made afterwards arrive.
TEST_F(AboutDialogInput, InputOnTheGameWindowWhileOpenIsDropped) {
    SimulatorWin* shell = SimulatorWin::getInstance();
    shell->setArguments({"zant-client", "-workdir", game.path()});
    ASSERT_EQ(shell->prepareRun(), 0) << testing::PrintToString(log.lines());
    GLFWwindow* window = shell->getMainWindow();
    ASSERT_NE(window, nullptr) << "no game window";
    // The box opens where no window manager places it: the game's window is moved clear of it.
    glfwSetWindowPos(window, 600, 400);

    const testkit::FrameStepper frames;
    frames.step(3);
    GameInput input;
    AboutWatcher watcher(Closer::Return, [window] { clickAndTypeOnGame(window); });
    bool closed = false;
    Director::getInstance()->getScheduler()->performFunctionInCocosThread([&] {
        zant::os::sendWindowMessage(zant::os::WindowMessage::command(kAboutCommandId));
        closed = true;
    });
    const unsigned framesBefore = Director::getInstance()->getTotalFrames();
    ASSERT_TRUE(
        frames.stepUntil([&] { return closed && Director::getInstance()->getTotalFrames() > framesBefore + 10; },
                         std::chrono::seconds(60)));
    EXPECT_TRUE(watcher.answered);
    EXPECT_FALSE(watcher.timedOut);
    EXPECT_EQ(std::vector<std::string>{}, input.heard);

    clickAndTypeOnGame(window);
    EXPECT_TRUE(frames.stepUntil([&] { return input.heard.size() >= 2; }, std::chrono::seconds(30)));
    ASSERT_EQ(2u, input.heard.size()) << testing::PrintToString(input.heard);
    EXPECT_EQ(0u, input.heard[0].find("touch at frame ")) << input.heard[0];
    EXPECT_EQ(0u, input.heard[1].find("key at frame ")) << input.heard[1];
}

INSTANTIATE_TEST_SUITE_P(Closers, AboutDialog,
                         testing::Values(AboutCase{"Return", Closer::Return, false},
                                         AboutCase{"Escape", Closer::Escape, false},
                                         AboutCase{"ClickOk", Closer::ClickOk, false},
                                         AboutCase{"MenuBarItem", Closer::Return, true}),
                         [](const testing::TestParamInfo<AboutCase>& info) { return std::string(info.param.name); });

} // namespace
