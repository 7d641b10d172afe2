// The editing keys of text fields, driven through the window's keyboard path on a headless
// stage (the in-memory clipboard stands in for the desktop one).

#include "client/common/ClipboardText.h"
#include "client/text-input/InputLog.h"
#include "client/text-input/TextFieldEdits.h"
#include "client/text-input/TextInputHooks.h"
#include "client/text-input/TextInputSelection.h"
#include "engine/2d/TextFieldTTF.h"
#include "engine/base/Scheduler.h"
#include "engine/base/events/IMEDispatcher.h"
#include "engine/platform/KeyboardInput.h"
#include "engine/ui/UICCTextField.h"
#include "os/DebugOutput.h"
#include "tests/engine/headless_stage.h"
#include "tests/kit/KeyInjector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace cocos2d;
using zant::TextInputSelection;
namespace keys = testkit::keys;

namespace {

// Key codes as keys::send takes them; the letters use their uppercase character codes, so KEY_A is
// 65, the code of 'A'.
enum {
    KEY_A = 65,
    KEY_C = 67,
    KEY_V = 86,
    KEY_X = 88,
    ESCAPE = 256,
    BACKSPACE = 259,
    INSERT = 260,
    DELETE = 261,
    LEFT = 263
};
// Key actions. In the table a RELEASE is never swallowed, and a REPEAT of Ctrl+A or Ctrl+V is
// swallowed without acting, yet a repeated Delete still clears a selection.
enum { RELEASE = 0, PRESS = 1, REPEAT = 2 };
// A modifier bit outside CTRL, SHIFT and ALT; the caps_lock_ignored row shows that Ctrl+V with it
// set still pastes.
const int CAPS_LOCK = 16;

// The fields' own text colour. expectReleased checks that it comes back after the highlight, so a
// selection is only visible in the tests while this differs from
// TextInputSelection::kHighlightColor.
const Color4B kOwnColor(10, 20, 30, 255);

// Each test starts with one attached field holding "hello" and a clipboard holding "paste", and
// every debug-output line is collected in logged so tests can look for the hooks' log lines.
class TextInputHooks : public enginetest::HeadlessStage {
protected:
    void SetUp() override {
        HeadlessStage::SetUp();
        zant::os::setDebugOutputSink([this](const std::string& text) { logged.push_back(text); });
        zant::installTextInputHooks();
        field = addField("hello");
        field->attachWithIME();
        // Asserted so that a clipboard that cannot be written stops the test before any check
        // compares against "paste".
        ASSERT_TRUE(zant::writeClipboardText("paste"));
    }
    // The selection is cleared and any attached field detached before the hooks are removed, so no
    // watch or attachment carries over into the next test's stage.
    void TearDown() override {
        selection()->clear("test end");
        // With nullptr it only answers the attached delegate; passing a counter also fills in the
        // attachment's sequence number, as the select-all test does.
        if (IMEDelegate* attached = zantImeAttachedDelegate(nullptr))
            attached->detachWithIME();
        zantSetTextInputHooks(nullptr, nullptr);
        zant::os::setDebugOutputSink(nullptr);
        HeadlessStage::TearDown();
    }

    // Every field gets kOwnColor and is added under the scene unless a parent is given. The
    // default type comes from the engine's placeholder factory; any other type comes from its own
    // static create, as MadeField provides.
    template <class Field = TextFieldTTF>
    Field* addField(const std::string& text, Node* parent = nullptr) {
        Field* added = nullptr;
        if constexpr (std::is_same<Field, TextFieldTTF>::value)
            added = TextFieldTTF::textFieldWithPlaceHolder("", "sans-serif", 20);
        else
            added = Field::create("", "sans-serif", 20);
        added->setTextColor(kOwnColor);
        added->setString(text);
        (parent ? parent : scene)->addChild(added);
        return added;
    }

    static TextInputSelection* selection() { return TextInputSelection::getInstance(); }
    // True while the selection's per-frame watch is scheduled under kWatchKey with the selection
    // as its target.
    bool watched() const { return director()->getScheduler()->isScheduled(TextInputSelection::kWatchKey, selection()); }
    // Each pass is one main-loop step of 1/60 s, giving the watch one tick.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            director()->mainLoop(1.0f / 60.0f);
    }
    // Tests that need a selection call this first; it fails the test unless Ctrl+A lands the
    // selection on the fixture's field.
    void selectAll() {
        ASSERT_TRUE(keys::tap(KEY_A, keys::CTRL));
        ASSERT_EQ(field, selection()->getField());
    }
    bool wasLogged(const std::string& line) const {
        return std::find(logged.begin(), logged.end(), line) != logged.end();
    }
    // The selection is gone and has left nothing behind.
    void expectReleased(TextFieldTTF* released) {
        EXPECT_EQ(nullptr, selection()->getField());
        EXPECT_FALSE(watched());
        // The highlight has been undone: the field wears its own colour again.
        EXPECT_EQ(kOwnColor, released->getTextColor());
    }

    TextFieldTTF* field = nullptr;
    std::vector<std::string> logged;
};

// One row of the key table: whether to select all first, the key event to send, whether the hooks
// swallow it, and the text, clipboard and selection state expected afterwards.
struct KeyCase {
    const char* name;
    bool selectFirst;
    int modifiers;
    int key;
    int action;
    bool swallowed;
    const char* text;
    const char* clipboard;
    bool selectedAfter;
};

class KeyEffects : public TextInputHooks, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyEffects, KeyActsOnTheAttachedField) {
    const KeyCase& c = GetParam();
    if (c.selectFirst)
        selectAll();
    // send answers whether the hooks swallowed the event; an unswallowed key reaches the engine,
    // which is how Backspace turns "hello" into "hell".
    EXPECT_EQ(c.swallowed, keys::send(c.key, c.action, c.modifiers));
    EXPECT_EQ(c.text, field->getString());
    EXPECT_EQ(c.clipboard, zant::readClipboardUtf8());
    // A live selection shows three ways at once: the selection holds the field, the watch is
    // scheduled, and the field wears the highlight colour. Each row checks that all three agree.
    EXPECT_EQ(c.selectedAfter, selection()->getField() == field);
    EXPECT_EQ(c.selectedAfter, watched());
    EXPECT_EQ(c.selectedAfter ? TextInputSelection::kHighlightColor : kOwnColor, field->getTextColor());
}

const int CTRL = keys::CTRL, SHIFT = keys::SHIFT, ALT = keys::ALT;

// Without a selection, Ctrl+C and Ctrl+X act on the whole text and paste appends. With one, paste
// replaces it and Backspace or Delete clears it, while Left and Escape end it without being
// swallowed. Rows are named by their name field.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyEffects,
    ::testing::Values(
        KeyCase{"ctrl_a", false, CTRL, KEY_A, PRESS, true, "hello", "paste", true},
        KeyCase{"ctrl_a_repeat_does_nothing", false, CTRL, KEY_A, REPEAT, true, "hello", "paste", false},
        KeyCase{"ctrl_c_copies_whole_text", false, CTRL, KEY_C, PRESS, true, "hello", "hello", false},
        KeyCase{"ctrl_insert_copies", false, CTRL, INSERT, PRESS, true, "hello", "hello", false},
        KeyCase{"ctrl_x_cuts", false, CTRL, KEY_X, PRESS, true, "", "hello", false},
        KeyCase{"shift_delete_cuts", false, SHIFT, DELETE, PRESS, true, "", "hello", false},
        KeyCase{"ctrl_v_appends", false, CTRL, KEY_V, PRESS, true, "hellopaste", "paste", false},
        KeyCase{"ctrl_shift_v_appends", false, CTRL | SHIFT, KEY_V, PRESS, true, "hellopaste", "paste", false},
        KeyCase{"shift_insert_appends", false, SHIFT, INSERT, PRESS, true, "hellopaste", "paste", false},
        KeyCase{"caps_lock_ignored", false, CTRL | CAPS_LOCK, KEY_V, PRESS, true, "hellopaste", "paste", false},
        KeyCase{"ctrl_v_repeat_swallowed_only", false, CTRL, KEY_V, REPEAT, true, "hello", "paste", false},
        KeyCase{"ctrl_v_release_passes", false, CTRL, KEY_V, RELEASE, false, "hello", "paste", false},
        KeyCase{"alt_v_is_no_paste", false, ALT, KEY_V, PRESS, false, "hello", "paste", false},
        KeyCase{"ctrl_alt_v_is_no_paste", false, CTRL | ALT, KEY_V, PRESS, false, "hello", "paste", false},
        KeyCase{"backspace_left_to_engine", false, 0, BACKSPACE, PRESS, false, "hell", "paste", false},
        KeyCase{"delete_left_to_engine", false, 0, DELETE, PRESS, false, "hello", "paste", false},
        KeyCase{"selected_ctrl_v_replaces", true, CTRL, KEY_V, PRESS, true, "paste", "paste", false},
        KeyCase{"selected_ctrl_shift_v_replaces", true, CTRL | SHIFT, KEY_V, PRESS, true, "paste", "paste", false},
        KeyCase{"selected_shift_insert_replaces", true, SHIFT, INSERT, PRESS, true, "paste", "paste", false},
        KeyCase{"selected_backspace_clears", true, 0, BACKSPACE, PRESS, true, "", "paste", false},
        KeyCase{"selected_ctrl_backspace_clears", true, CTRL, BACKSPACE, PRESS, true, "", "paste", false},
        KeyCase{"selected_delete_clears", true, 0, DELETE, REPEAT, true, "", "paste", false},
        KeyCase{"selected_ctrl_c_keeps_selection", true, CTRL, KEY_C, PRESS, true, "hello", "hello", true},
        KeyCase{"selected_ctrl_x_cuts", true, CTRL, KEY_X, PRESS, true, "", "hello", false},
        KeyCase{"selected_ctrl_a_again", true, CTRL, KEY_A, PRESS, true, "hello", "paste", true},
        KeyCase{"selected_left_ends_selection", true, 0, LEFT, PRESS, false, "hello", "paste", false},
        KeyCase{"selected_escape_ends_selection", true, 0, ESCAPE, PRESS, false, "hello", "paste", false},
        KeyCase{"selected_release_changes_nothing", true, 0, BACKSPACE, RELEASE, false, "hello", "paste", true},
        KeyCase{"selected_other_key_keeps_selection", true, SHIFT, KEY_A, PRESS, false, "hello", "paste", true}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(TextInputHooks, SelectAllTintsWatchesAndLogsTheSavedColour) {
    unsigned sequence = 0;
    // The select-all log line must quote this attachment's sequence number.
    zantImeAttachedDelegate(&sequence);
    selectAll();
    EXPECT_EQ(TextInputSelection::kHighlightColor, field->getTextColor());
    EXPECT_TRUE(watched());
    // The saved colour 10,20,30,255 in the line is kOwnColor, the colour the release must bring
    // back.
    EXPECT_TRUE(wasLogged("[ZANTInput] Ctrl+A chon het (mau goc 10,20,30,255 seq " + std::to_string(sequence) + ")\n"));
    // Frames in which nothing changes leave the selection in place; the watch only ends it on a
    // change.
    frames(3);
    EXPECT_EQ(field, selection()->getField());

    // Escape is passed on to the engine, yet it still ends the selection first.
    EXPECT_FALSE(keys::tap(ESCAPE));
    expectReleased(field);
    EXPECT_TRUE(wasLogged("[ZANTInput] bo chon (key: phim dieu huong)\n"));
}

TEST_F(TextInputHooks, SelectAllOnAnEmptyFieldSelectsNothing) {
    field->setString("");
    // Ctrl+A is still swallowed on an empty field, but no selection is made, so nothing is tinted
    // or watched.
    EXPECT_TRUE(keys::tap(KEY_A, keys::CTRL));
    expectReleased(field);
}

TEST_F(TextInputHooks, TypingReplacesTheSelectedText) {
    selectAll();
    // The first typed character replaces the whole text and ends the selection, so the next one
    // appends: "x", then "xy".
    keys::type("x");
    EXPECT_EQ("x", field->getString());
    expectReleased(field);
    EXPECT_TRUE(wasLogged("[ZANTInput] go chu khi dang chon -> thay ca o\n"));
    EXPECT_TRUE(wasLogged("[ZANTInput] bo chon (thay ca o)\n"));
    keys::type("y");
    EXPECT_EQ("xy", field->getString());
}

TEST_F(TextInputHooks, BackspaceHeldDownClearsOnceThenPassesThrough) {
    selectAll();
    // Only the first press clears the selection. After that a repeat is not swallowed, and the
    // engine deletes one character, so "ab" becomes "a".
    EXPECT_TRUE(keys::send(BACKSPACE, PRESS));
    EXPECT_EQ("", field->getString());
    keys::type("ab");
    EXPECT_FALSE(keys::send(BACKSPACE, REPEAT));
    EXPECT_EQ("a", field->getString());
}

TEST_F(TextInputHooks, KeysPassThroughWithoutAnAttachedFieldOnScreen) {
    // In every situation Ctrl+A, C, V and X must go unswallowed and change nothing: the field is
    // detached, hidden, under a hidden parent, or off the scene.
    const std::vector<std::pair<const char*, std::function<void()>>> situations = {
        {"detached", [&] { field->detachWithIME(); }},
        {"hidden", [&] { field->setVisible(false); }},
        {"parent hidden",
         [&] {
             Node* parent = Node::create();
             scene->addChild(parent);
             field = addField("hello", parent);
             field->attachWithIME();
             parent->setVisible(false);
         }},
        {"off the scene", [&] { field->removeFromParent(); }},
    };
    for (const auto& situation : situations) {
        SCOPED_TRACE(situation.first);
        // A fresh attached field for each situation, because earlier situations leave the previous
        // field hidden or removed.
        field->detachWithIME();
        field = addField("hello");
        field->attachWithIME();
        situation.second();
        for (int key : {KEY_A, KEY_C, KEY_V, KEY_X})
            EXPECT_FALSE(keys::tap(key, keys::CTRL));
        EXPECT_EQ("hello", field->getString());
        EXPECT_EQ("paste", zant::readClipboardUtf8());
        expectReleased(field);
    }
}

TEST_F(TextInputHooks, AKeyWithTheFieldHiddenEndsTheSelection) {
    selectAll();
    field->setVisible(false);
    // The key finds the selected field hidden and ends the selection itself, before any frame
    // runs; the key still passes through.
    EXPECT_FALSE(keys::tap(KEY_C, keys::CTRL));
    expectReleased(field);
    EXPECT_TRUE(wasLogged("[ZANTInput] bo chon (key: khong co o dang hien)\n"));
}

struct WatchCase {
    const char* name;
    std::function<void(TextFieldTTF* field, Scene* scene)> change;
    const char* reason;
};

class SelectionWatch : public TextInputHooks, public ::testing::WithParamInterface<WatchCase> {};

// A single frame must notice each change, end the selection and log the change's own reason.
TEST_P(SelectionWatch, FrameEndsTheSelection) {
    selectAll();
    GetParam().change(field, scene);
    frames(1);
    expectReleased(field);
    EXPECT_TRUE(wasLogged(std::string("[ZANTInput] bo chon (") + GetParam().reason + ")\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SelectionWatch,
    ::testing::Values(
        WatchCase{"detached", [](TextFieldTTF* f, Scene*) { f->detachWithIME(); }, "tick: doi o"},
        WatchCase{"other_field",
                  [](TextFieldTTF*, Scene* s) {
                      // Attaching a different field counts as the same kind of change as detaching
                      // the selected one.
                      auto* other = TextFieldTTF::textFieldWithPlaceHolder("", "sans-serif", 20);
                      s->addChild(other);
                      other->attachWithIME();
                  },
                  "tick: doi o"},
        WatchCase{"attached_again", [](TextFieldTTF* f, Scene*) { f->attachWithIME(); }, "tick: bam lai o"},
        WatchCase{"hidden", [](TextFieldTTF* f, Scene*) { f->setVisible(false); }, "tick: o bi an / roi man hinh"},
        WatchCase{"text_changed", [](TextFieldTTF* f, Scene*) { f->setString("other"); }, "tick: noi dung doi"}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

TEST_F(TextInputHooks, KeysOnAnotherFieldOrAttachmentEndTheSelectionFirst) {
    selectAll();
    TextFieldTTF* other = addField("world");
    other->attachWithIME();
    // The key first ends the old selection, then acts on the newly attached field, so the copy
    // takes "world".
    EXPECT_TRUE(keys::tap(KEY_C, keys::CTRL));
    expectReleased(field);
    EXPECT_TRUE(wasLogged("[ZANTInput] bo chon (key: doi o)\n"));
    EXPECT_EQ("world", zant::readClipboardUtf8());

    // The same field attached again counts as another one.
    logged.clear();
    field->attachWithIME();
    selectAll();
    // After the re-attachment Backspace is an unselected key: it is not swallowed, and the engine
    // removes one character.
    field->attachWithIME();
    EXPECT_FALSE(keys::tap(BACKSPACE));
    EXPECT_EQ("hell", field->getString());
    EXPECT_TRUE(wasLogged("[ZANTInput] bo chon (key: doi o)\n"));
}

TEST_F(TextInputHooks, TypingIntoAnotherFieldLeavesTheSelectedOne) {
    selectAll();
    TextFieldTTF* other = addField("world");
    other->attachWithIME();
    // The typed character goes to the newly attached field, and the old field's selection ends
    // without losing its text.
    keys::type("x");
    EXPECT_EQ("hello", field->getString());
    EXPECT_EQ("worldx", other->getString());
    expectReleased(field);
    EXPECT_TRUE(wasLogged("[ZANTInput] bo chon (char: doi o / o an)\n"));
}

TEST_F(TextInputHooks, PasswordFieldsRefuseCopyAndCut) {
    // Copy and cut are swallowed but refused on secure or password fields, while paste still
    // appends.
    field->setSecureTextEntry(true);
    selectAll();
    EXPECT_TRUE(keys::tap(KEY_C, keys::CTRL));
    EXPECT_EQ("paste", zant::readClipboardUtf8());
    EXPECT_TRUE(wasLogged("[ZANTInput] o mat khau: chan chep\n"));

    auto* password = addField<ui::UICCTextField>("secret");
    password->setPasswordEnabled(true);
    password->attachWithIME();
    // Each entry packs modifiers * 1000 + key, so one loop can send both Ctrl+X and Shift+Delete.
    // For example, CTRL * 1000 + 88 unpacks to key 88 and modifier CTRL, which works because every
    // key code here is below 1000.
    for (int cut : {keys::CTRL * 1000 + KEY_X, keys::SHIFT * 1000 + DELETE})
        EXPECT_TRUE(keys::tap(cut % 1000, cut / 1000));
    EXPECT_EQ("secret", password->getString());
    EXPECT_EQ("paste", zant::readClipboardUtf8());
    EXPECT_TRUE(wasLogged("[ZANTInput] o mat khau: chan cat\n"));

    EXPECT_TRUE(keys::tap(KEY_V, keys::CTRL));
    EXPECT_EQ("secretpaste", password->getString());
}

TEST_F(TextInputHooks, CutAndCopyLogTheirByteCount) {
    // The escaped pair is one two-byte UTF-8 character, so the text is 6 bytes in five characters,
    // and the log counts bytes.
    field->setString("h\xC3\xA9llo");
    EXPECT_TRUE(keys::tap(KEY_C, keys::CTRL));
    EXPECT_TRUE(wasLogged("[ZANTInput] chep ca o (6 byte)\n"));
    EXPECT_TRUE(keys::tap(KEY_X, keys::CTRL));
    EXPECT_TRUE(wasLogged("[ZANTInput] cat ca o (6 byte)\n"));
    EXPECT_EQ("", field->getString());

    // Nothing to copy: the clipboard keeps its text.
    ASSERT_TRUE(zant::writeClipboardText("kept"));
    // The cut left the field empty, so this copy has nothing to write.
    EXPECT_TRUE(keys::tap(KEY_C, keys::CTRL));
    EXPECT_EQ("kept", zant::readClipboardUtf8());
}

TEST_F(TextInputHooks, PasteTakesTheFirstNonBlankLineCleaned) {
    // The paste skips the blank CR-LF lines, turns the tab into a space, drops the trailing
    // three-byte sequence and space, and stops at the line feed. The 26 in the log counts the
    // whole clipboard in UTF-16 units, where that sequence is one unit; "first line" is 10.
    const std::string clipboard = "\r\n \r\n\t first\tline\xE2\x80\x8B \nsecond";
    ASSERT_TRUE(zant::writeClipboardText(clipboard));
    selectAll();
    EXPECT_TRUE(keys::tap(KEY_V, keys::CTRL));
    EXPECT_EQ("first line", field->getString());
    expectReleased(field);
    EXPECT_TRUE(wasLogged("[ZANTInput] dan 10 ky tu (utf16) tu 26 ky tu clipboard, thay ca o\n"));

    // Without a selection the same cleaned line is appended, and the log line lacks the replace
    // suffix.
    EXPECT_TRUE(keys::tap(INSERT, keys::SHIFT));
    EXPECT_EQ("first linefirst line", field->getString());
    EXPECT_TRUE(wasLogged("[ZANTInput] dan 10 ky tu (utf16) tu 26 ky tu clipboard\n"));
}

TEST_F(TextInputHooks, ABlankClipboardPastesNothingAndKeepsTheSelection) {
    ASSERT_TRUE(zant::writeClipboardText(" \n\t\n"));
    selectAll();
    // The key is swallowed, but a clipboard with no non-blank line pastes nothing and leaves the
    // selection standing.
    EXPECT_TRUE(keys::tap(KEY_V, keys::CTRL));
    EXPECT_EQ("hello", field->getString());
    EXPECT_EQ(field, selection()->getField());
}

// The test's own kinds of field, made as the engine makes its own.
template <class Own>
class MadeField : public TextFieldTTF {
public:
    // The text argument is ignored and the placeholder left empty. autorelease leaves the caller's
    // addChild holding the reference, as with engine-made fields.
    static Own* create(const std::string&, const std::string& font, float size) {
        auto* made = new Own();
        made->initWithPlaceHolder("", font, size);
        made->autorelease();
        return made;
    }
};

// A field whose text will not shrink (a script's filter, say) does not keep the clear going.
class StuckField : public MadeField<StuckField> {
public:
    // Counts the calls but never removes text.
    void deleteBackward() override { ++deletions; }
    int deletions = 0;
};

// Shows nothing, so that thousands of edits do not each draw the text again.
class BlindField : public MadeField<BlindField> {
protected:
    std::string shownText() const override { return std::string(); }
};

TEST_F(TextInputHooks, ClearingStopsWhenTheFieldDoesNotShrinkOrAfter4096Deletions) {
    auto* stuck = addField<StuckField>("stuck");
    stuck->attachWithIME();
    // The first deletion leaves the text unchanged, so clearing stops there.
    zant::clearTextField(stuck);
    EXPECT_EQ(1, stuck->deletions);
    EXPECT_EQ("stuck", stuck->getString());

    auto* longText = addField<BlindField>(std::string(5000, 'x'));
    longText->attachWithIME();
    zant::clearTextField(longText);
    // Capped at 4096 deletions: 5000 characters keep 904.
    EXPECT_EQ(std::string(5000 - 4096, 'x'), longText->getString());
}

// Takes itself off the scene at its first deletion, as a script's deletion handler may.
class LeavingField : public MadeField<LeavingField> {
public:
    void deleteBackward() override {
        TextFieldTTF::deleteBackward();
        // Removal from the scene drops the last reference while the cut is still running.
        removeFromParent();
    }
};

// The scene held the field's last reference: the cut ends with its first deletion.
TEST_F(TextInputHooks, AFieldThatLeavesAtItsDeletionEndsTheCut) {
    auto* leaving = addField<LeavingField>("leaving");
    leaving->attachWithIME();
    frames(1);
    EXPECT_TRUE(keys::tap(KEY_X, keys::CTRL));
    EXPECT_EQ("leaving", zant::readClipboardUtf8());
    EXPECT_TRUE(wasLogged("[ZANTInput] cat ca o (7 byte)\n"));
    // No delegate stays attached once the field has left.
    EXPECT_EQ(nullptr, zantImeAttachedDelegate(nullptr));
}

TEST_F(TextInputHooks, LogLinesAreCutTo255Bytes) {
    // A 400-character argument pushes the line past the limit; the cut keeps the line's start.
    zant::inputLog("[ZANTInput] %s\n", std::string(400, 'z').c_str());
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(255u, logged.back().size());
    EXPECT_EQ(0u, logged.back().find("[ZANTInput] zzz"));
}

} // namespace
