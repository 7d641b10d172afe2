// The player's message boxes and file dialogs as real GTK dialogs on the display, answered by
// keys sent through the X server to the dialog while its modal loop runs.

#include "player/services/PlayerWin.h"
#include "tests/kit/GtkToplevels.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/PrivateDisplay.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

// The keys go to the focused dialog: no other test's window may take the focus.
ZANT_PRIVATE_DISPLAY();

// The answering steps wait for the dialog, then send one step per tick; a dialog still open at
// the deadline is cancelled, so a test fails instead of hanging.
constexpr guint kTickMilliseconds = 150;
constexpr auto kDeadline = std::chrono::seconds(20);

// A key (or keys) sent once the dialog is ready for it.
struct Step {
    std::function<void(GdkWindow* dialog)> send;
    std::function<bool(GtkWidget* dialog)> ready = [](GtkWidget*) { return true; };
};

// A real key press and release from the X server's test extension, to the dialog, which gets the
// keyboard focus first (the test display runs no window manager).
void sendKey(GdkWindow* window, guint keyval, bool control = false) {
    Display* display = GDK_WINDOW_XDISPLAY(window);
    XSetInputFocus(display, GDK_WINDOW_XID(window), RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, keyval);
    const bool shift = XkbKeycodeToKeysym(display, code, 0, 0) != keyval;
    const KeyCode modifiers[] = {control ? XKeysymToKeycode(display, XK_Control_L) : KeyCode(0),
                                 shift ? XKeysymToKeycode(display, XK_Shift_L) : KeyCode(0)};
    for (const KeyCode modifier : modifiers)
        if (modifier)
            XTestFakeKeyEvent(display, modifier, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    for (const KeyCode modifier : modifiers)
        if (modifier)
            XTestFakeKeyEvent(display, modifier, False, CurrentTime);
    XFlush(display);
}

Step key(guint keyval, bool control = false) {
    return {[=](GdkWindow* window) { sendKey(window, keyval, control); }};
}

GtkWidget* openDialog() {
    return testkit::findToplevel(
        [](GtkWidget* window) { return GTK_IS_DIALOG(window) && gtk_widget_get_mapped(window); });
}

// Plays the steps into the next dialog that opens.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::vector<Step> steps)
        : _steps(std::move(steps)), _deadline(std::chrono::steady_clock::now() + kDeadline) {
        _source = g_timeout_add(kTickMilliseconds, &DialogAnswerer::tick, this);
    }
    ~DialogAnswerer() {
        if (_source)
            g_source_remove(_source);
    }

    bool timedOut() const { return _timedOut; }
    bool allSent() const { return _next == _steps.size(); }

private:
    static gboolean tick(gpointer data) {
        auto* self = static_cast<DialogAnswerer*>(data);
        GtkWidget* dialog = openDialog();
        if (std::chrono::steady_clock::now() > self->_deadline) {
            self->_timedOut = true;
            if (dialog)
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        } else if (dialog && self->_next < self->_steps.size() && self->_steps[self->_next].ready(dialog)) {
            self->_steps[self->_next++].send(gtk_widget_get_window(dialog));
        }
        return G_SOURCE_CONTINUE;
    }

    std::vector<Step> _steps;
    size_t _next = 0;
    std::chrono::steady_clock::time_point _deadline;
    guint _source = 0;
    bool _timedOut = false;
};

class GtkDialogs : public testing::Test {
protected:
    void SetUp() override {
        // The file chooser keeps its settings; here they stay in memory.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        if (!gtk_init_check(nullptr, nullptr))
            GTK_SKIP();
        player = player::PlayerWin::create(nullptr);
    }
    void TearDown() override { player::PlayerProtocol::purgeInstance(); }

    static void GTK_SKIP() { GTEST_SKIP_("no display for GTK"); }

    testkit::LogCapture log{true};
    player::PlayerWin* player = nullptr;
};

struct BoxCase {
    const char* name;
    int buttons;
    std::vector<guint> keyvals;
    int result;
};

class GtkMessageBox : public GtkDialogs, public testing::WithParamInterface<BoxCase> {};

TEST_P(GtkMessageBox, AnsweredByKeys) {
    std::vector<Step> steps;
    for (const guint keyval : GetParam().keyvals)
        steps.push_back(key(keyval));
    DialogAnswerer answerer(steps);
    const int result = player->getMessageBoxService()->showMessageBox("Question", "Go on?", GetParam().buttons);
    EXPECT_FALSE(answerer.timedOut());
    EXPECT_TRUE(answerer.allSent());
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(openDialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GtkMessageBox,
    testing::Values(BoxCase{"OkOnlyWithReturn", 7, {GDK_KEY_Return}, 0},
                    BoxCase{"OkOnlyClosedWithEscape", 0, {GDK_KEY_Escape}, 0},
                    BoxCase{"YesIsTheDefault", 2, {GDK_KEY_Return}, 2},
                    BoxCase{"YesOrNoMustBeAnswered", 2, {GDK_KEY_Escape, GDK_KEY_Tab, GDK_KEY_space}, 3},
                    BoxCase{"EscapeCancels", 3, {GDK_KEY_Escape}, 1},
                    BoxCase{"EscapeCancelsOkCancel", 1, {GDK_KEY_Escape}, 1}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// The file list has the keyboard and shows the folder's `rows` entries.
bool listShows(GtkWidget* dialog, int rows) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    if (!focus || !GTK_IS_TREE_VIEW(focus))
        return false;
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(focus));
    return model && gtk_tree_model_iter_n_children(model, nullptr) == rows;
}

// Home selects the list's first file; Return opens it once the chooser has it as its choice. (A
// path typed into the location field is not used: under load the chooser drops a Return that
// comes soon after the typing, with nothing to wait for.)
std::vector<Step> openFirstOf(int rows, const std::string& path) {
    Step home = key(GDK_KEY_Home);
    home.ready = [rows](GtkWidget* dialog) { return listShows(dialog, rows); };
    Step enter = key(GDK_KEY_Return);
    enter.ready = [path](GtkWidget* dialog) {
        gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        const bool ready = chosen && path == chosen;
        g_free(chosen);
        return ready;
    };
    return {home, enter};
}

TEST_F(GtkDialogs, OpenFileReturnsTheChosenFile) {
    testkit::TempFolder folder("zant-dialog");
    const std::string chosen = folder.write("chosen-one.txt", "x");
    folder.write("other.png", "x");
    DialogAnswerer answerer(openFirstOf(2, chosen));
    const std::string result = player->getFileDialogService()->openFile("Open a file", folder.path(), "");
    EXPECT_FALSE(answerer.timedOut());
    EXPECT_EQ(result, chosen);
}

TEST_F(GtkDialogs, OneFileOfTheSeveralFilesDialogIsItsFullPath) {
    testkit::TempFolder folder("zant-dialog");
    const std::string chosen = folder.write("only-this.lua", "x");
    folder.write("left-out.txt", "x");
    DialogAnswerer answerer(openFirstOf(1, chosen));
    const std::vector<std::string> result =
        player->getFileDialogService()->openMultiple("Open files", folder.path(), "Scripts|*.lua");
    EXPECT_FALSE(answerer.timedOut());
    EXPECT_EQ(result, std::vector<std::string>{chosen});
}

TEST_F(GtkDialogs, CancelledFileDialogIsEmpty) {
    DialogAnswerer answerer({key(GDK_KEY_Escape)});
    EXPECT_EQ(player->getFileDialogService()->saveFile("Save", "/tmp/name.txt"), "");
    EXPECT_FALSE(answerer.timedOut());
}

// The one-line edit box: a window holding an entry, at the rectangle, with the keyboard.
TEST_F(GtkDialogs, EditBoxSitsAtItsRectangle) {
    player->getEditBoxService()->showSingleLine(cocos2d::Rect(40.6f, 30.2f, 220.0f, 36.0f));
    GtkWidget* shown = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, FALSE);
        shown = testkit::findToplevel([](GtkWidget* window) {
            GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
            return GTK_IS_ENTRY(child) && gtk_widget_get_mapped(window) && gtk_widget_has_focus(child);
        });
    }
    ASSERT_NE(shown, nullptr);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(shown), &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(gtk_widget_get_allocated_width(shown), 220);
    player->getEditBoxService()->setFont("Sans", 12);
    EXPECT_FALSE(log.contains("setFont() - create HFONT"));
}

} // namespace
