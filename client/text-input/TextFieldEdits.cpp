/*
 * Carries out the editing keys' whole-field edits by sending deletions and insertions through the
 * input-method dispatcher, as typing would. Clearing deletes one character at a time and checks
 * for progress after each deletion. Copy and cut put the field's string on the clipboard. Paste
 * reads the clipboard, cleans it and converts it before inserting. Cut and replacing paste clear
 * the field first and only then end the selection.
 */
#include "client/text-input/TextFieldEdits.h"

#include "client/common/ClipboardText.h"
#include "client/common/Utf16Text.h"
#include "client/text-input/ClipboardLine.h"
#include "client/text-input/InputLog.h"
#include "client/text-input/TextInputSelection.h"
#include "engine/2d/TextFieldTTF.h"
#include "engine/base/Retained.h"
#include "engine/base/events/IMEDispatcher.h"
#include "engine/ui/UICCTextField.h"

namespace zant {

namespace {

const int kMaxDeletions = 4096;
const char* const kReplacedReason = "thay ca o";

bool isPasswordField(cocos2d::TextFieldTTF* field) {
    if (field->isSecureTextEntry())
        return true;
    auto* uiField = dynamic_cast<cocos2d::ui::UICCTextField*>(field);
    return uiField && uiField->isPasswordEnabled();
}

} // namespace

void clearTextField(cocos2d::TextFieldTTF* field) {
    // A deletion's handler may take the field off the scene, its last reference.
    const cocos2d::Retained<cocos2d::TextFieldTTF> held(field);
    cocos2d::IMEDispatcher* dispatcher = cocos2d::IMEDispatcher::sharedDispatcher();
    // The loop ends on empty text, on a deletion that does not shorten the string, or after
    // kMaxDeletions passes. For example, "abc" takes three deletions.
    for (int deletions = 0; deletions < kMaxDeletions && !field->getString().empty(); ++deletions) {
        const size_t before = field->getString().size();
        dispatcher->dispatchDeleteBackward();
        if (field->getString().size() >= before)
            return;
    }
}

void copyOrCutField(cocos2d::TextFieldTTF* field, bool cut) {
    const char* word = cut ? "cat" : "chep";
    if (isPasswordField(field)) {
        inputLog("[ZANTInput] o mat khau: chan %s\n", word);
        return;
    }
    const std::string text = field->getString();
    // The field is emptied by a cut only after the clipboard write succeeds, so a failed write
    // loses no text.
    if (text.empty() || !writeClipboardText(text))
        return;
    if (cut) {
        clearTextField(field);
        TextInputSelection::getInstance()->clear(kReplacedReason);
    }
    // The size logged is the byte length of the field's string, not a character count.
    inputLog("[ZANTInput] %s ca o (%u byte)\n", word, unsigned(text.size()));
}

void pasteIntoField(cocos2d::TextFieldTTF* field, bool replace) {
    std::u16string clipboard;
    if (!readClipboardText(clipboard))
        return;
    const std::u16string line = sanitizeClipboardText(clipboard);
    if (line.empty())
        return;
    const std::string utf8 = utf16ToUtf8(line);
    if (utf8.empty())
        return;
    // The field is cleared only once a usable line is in hand, so an unreadable or blank clipboard
    // leaves both the field and the selection as they were.
    if (replace) {
        clearTextField(field);
        TextInputSelection::getInstance()->clear(kReplacedReason);
    }
    cocos2d::IMEDispatcher::sharedDispatcher()->dispatchInsertText(utf8.data(), utf8.size());
    inputLog("[ZANTInput] dan %u ky tu (utf16) tu %u ky tu clipboard%s\n", unsigned(line.size()),
             unsigned(clipboard.size()), replace ? ", thay ca o" : "");
}

} // namespace zant
