// Text fields and keyboard text: the input method's attached field and its attach sequence,
// the field's own edits, and the window keyboard path with program hooks in front.

#include "engine/2d/TextFieldTTF.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/events/IMEDispatcher.h"
#include "engine/platform/KeyboardInput.h"
#include "engine/ui/UICCTextField.h"
#include "tests/kit/KeyInjector.h"

#include <gtest/gtest.h>

using namespace cocos2d;

namespace {

// Checks how a TextFieldTTF gets keyboard text. Attaching it to the input method gives it an
// attach sequence number, read back through zantImeAttachedDelegate, and only one field is
// attached at a time. Detaching the field, or freeing it, leaves no attached delegate. The tests
// also compare what the field shows (placeholder, bullets) with what it holds, check that
// insertText and deleteBackward edit whole characters, and check that keys sent by testkit::keys
// reach the attached field only after the hooks set by zantSetTextInputHooks have had a chance to
// swallow them.
const int KEY_BACKSPACE = 259;

// Each test gets its own retained field. TearDown clears the hooks before anything else, because
// the lambdas capture test locals by reference. It then detaches the field before releasing it, so
// no attachment outlives the field.
class TextField : public ::testing::Test {
protected:
    void SetUp() override {
        field = TextFieldTTF::textFieldWithPlaceHolder("name", "sans-serif", 20);
        ASSERT_NE(field, nullptr);
        field->retain();
    }
    void TearDown() override {
        zantSetTextInputHooks(nullptr, nullptr);
        field->detachWithIME();
        field->release();
    }
    TextFieldTTF* field = nullptr;
};

TEST_F(TextField, EveryAttachTakesTheNextSequenceNumber) {
    unsigned first = 0;
    ASSERT_TRUE(field->attachWithIME());
    // zantImeAttachedDelegate returns the attached delegate and writes its attach number through
    // the pointer.
    EXPECT_EQ(static_cast<IMEDelegate*>(field), zantImeAttachedDelegate(&first));
    EXPECT_TRUE(field->isAttachedWithIME());

    unsigned again = 0;
    // Attaching a field that is already attached still counts as a new attach, so the number
    // becomes first + 1.
    ASSERT_TRUE(field->attachWithIME());
    zantImeAttachedDelegate(&again);
    EXPECT_EQ(first + 1, again);

    ASSERT_TRUE(field->detachWithIME());
    unsigned afterDetach = 0;
    EXPECT_EQ(nullptr, zantImeAttachedDelegate(&afterDetach));
    // Detaching does not move the number; only an attach advances it. A null pointer is accepted
    // when only the delegate is wanted.
    EXPECT_EQ(again, afterDetach);
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(nullptr, zantImeAttachedDelegate(nullptr));
}

TEST_F(TextField, AttachingAnotherFieldDetachesTheFirst) {
    auto* other = TextFieldTTF::textFieldWithPlaceHolder("", "sans-serif", 20);
    other->retain();
    field->attachWithIME();
    other->attachWithIME();
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(static_cast<IMEDelegate*>(other), zantImeAttachedDelegate(nullptr));
    other->release();
    PoolManager::getInstance()->getCurrentPool()->clear(); // gone while attached: forgotten
    EXPECT_EQ(nullptr, zantImeAttachedDelegate(nullptr));
    // With no delegate attached the text reaches no field. The first field lost its attachment to
    // the second field, so it stays empty.
    IMEDispatcher::sharedDispatcher()->dispatchInsertText("x", 1);
    EXPECT_EQ("", field->getString());
}

TEST_F(TextField, ShowsPlaceholderWhileEmptyAndBulletsWhenSecure) {
    const Color4B textColor(10, 20, 30, 255);
    field->setTextColor(textColor);
    // Seen through its Label base, the field shows the placeholder in getColorSpaceHolder's colour
    // while its own text, from getString, is still empty.
    const Label* label = field;
    EXPECT_EQ("name", label->getString());
    EXPECT_EQ(field->getColorSpaceHolder(), label->getTextColor());
    EXPECT_EQ("", field->getString());

    field->setString("ab\xC3\xA9");
    EXPECT_EQ("ab\xC3\xA9", label->getString());
    EXPECT_EQ(textColor, label->getTextColor());
    EXPECT_EQ(textColor, field->getTextColor());
    // Four bytes make three characters: getCharCount counts UTF-8 characters, not bytes.
    EXPECT_EQ(3, field->getCharCount());

    field->setSecureTextEntry(true);
    // Secure entry shows one bullet for each of the three characters, while getString keeps the
    // real text.
    EXPECT_EQ("\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2", label->getString());
    EXPECT_EQ("ab\xC3\xA9", field->getString());

    auto* password = ui::UICCTextField::create("", "sans-serif", 20);
    password->setString("secret");
    password->setPasswordEnabled(true);
    // UICCTextField masks with one asterisk per character, six for "secret".
    EXPECT_EQ("******", static_cast<const Label*>(password)->getString());
    EXPECT_TRUE(password->isPasswordEnabled());
}

TEST_F(TextField, EditsAddTextAndRemoveWholeCharacters) {
    // Three bytes make two characters. One deleteBackward removes the whole last character and
    // leaves "h", and pressing it on an empty field does nothing.
    field->insertText("h\xC3\xA9", 3);
    field->deleteBackward();
    EXPECT_EQ("h", field->getString());
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_EQ("", field->getString());

    // Enter keeps the text before it and ends the editing.
    field->attachWithIME();
    // The length 7 covers every byte, so the cut at the line feed is made by the field, not by the
    // length.
    field->insertText("ok\nlost", 7);
    EXPECT_EQ("ok", field->getString());
    EXPECT_FALSE(field->isAttachedWithIME());
}

TEST_F(TextField, KeyboardReachesOnlyTheAttachedField) {
    // Before any attach, typed keys reach no field.
    testkit::keys::type("ab");
    EXPECT_EQ("", field->getString());
    field->attachWithIME();
    testkit::keys::type("ab\xE1\xBA\xA1");
    EXPECT_EQ("ab\xE1\xBA\xA1", field->getString());

    // The second argument to send is the key action. Actions 1 and 2 each delete one whole
    // character and action 0 deletes none, so the text goes from three characters to "ab", then to
    // "a", and stays "a".
    testkit::keys::send(KEY_BACKSPACE, 1);
    EXPECT_EQ("ab", field->getString());
    testkit::keys::send(KEY_BACKSPACE, 2); // held down
    EXPECT_EQ("a", field->getString());
    testkit::keys::send(KEY_BACKSPACE, 0);
    EXPECT_EQ("a", field->getString());
}

TEST_F(TextField, HooksComeFirstAndSwallowWhenTheyAnswerTrue) {
    field->attachWithIME();
    std::vector<int> keysSeen;
    std::vector<unsigned> charsSeen;
    // The key hook receives key, scancode, action and modifiers, and the char hook receives each
    // code point. A hook that answers true swallows the event before the field sees it.
    zantSetTextInputHooks(
        [&](int key, int scancode, int action, int modifiers) {
            keysSeen.insert(keysSeen.end(), {key, scancode, action, modifiers});
            return key == KEY_BACKSPACE && modifiers == 2;
        },
        [&](unsigned codePoint) {
            charsSeen.push_back(codePoint);
            return codePoint == 'z';
        });
    // The char hook still records 'z' although it swallows it, so the hook sees every character.
    testkit::keys::type("xzy");
    EXPECT_EQ("xy", field->getString());
    EXPECT_EQ((std::vector<unsigned>{'x', 'z', 'y'}), charsSeen);

    // Backspace with modifiers 2 is swallowed: handleKey reports true and the text stays "xy".
    EXPECT_TRUE(KeyboardInput::getInstance()->handleKey(KEY_BACKSPACE, 22, 1, 2));
    EXPECT_EQ("xy", field->getString());
    EXPECT_EQ((std::vector<int>{KEY_BACKSPACE, 22, 1, 2}), keysSeen);
    // A plain tap gets past the key hook because its modifiers are not 2, so tap returns false and
    // the field deletes the "y".
    EXPECT_FALSE(testkit::keys::tap(KEY_BACKSPACE));
    EXPECT_EQ("x", field->getString());

    // With both hooks cleared, characters go straight to the field again, so 'z' now lands.
    zantSetTextInputHooks(nullptr, nullptr);
    testkit::keys::type("z");
    EXPECT_EQ("xz", field->getString());
}

} // namespace
