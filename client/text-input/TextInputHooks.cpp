/*
 * Handles the engine window's key and character events before the engine does. It turns editing
 * shortcuts into whole-field edits and keeps the select-all state in step with the attached field.
 * Each key press first resolves the input method's attached delegate to an on-screen text field.
 * It then drops any selection that belongs to another field or to an earlier attachment. A table
 * lookup picks the shortcut, and Backspace, Delete and typed characters act on the whole field
 * only while it is selected.
 */
#include "client/text-input/TextInputHooks.h"

#include "client/text-input/InputLog.h"
#include "client/text-input/TextFieldEdits.h"
#include "client/text-input/TextInputSelection.h"
#include "engine/2d/TextFieldTTF.h"
#include "engine/base/events/IMEDispatcher.h"
#include "engine/platform/KeyboardInput.h"

#include <algorithm>
#include <iterator>

namespace zant {

namespace {

enum Key {
    KEY_A = 65,
    KEY_C = 67,
    KEY_V = 86,
    KEY_X = 88,
    KEY_ESCAPE = 256,
    KEY_ENTER = 257,
    KEY_TAB = 258,
    KEY_BACKSPACE = 259,
    KEY_INSERT = 260,
    KEY_DELETE = 261,
    KEY_RIGHT = 262,
    KEY_END = 269,
    KEY_KP_ENTER = 335,
};

enum Action { ACTION_RELEASE = 0, ACTION_PRESS = 1 };

// Modifier combinations (Shift 1, Control 2, Alt 4, Super 8) as a set: bit m stands for m.
const unsigned kShift = 1u << 1;
const unsigned kCtrl = 1u << 2;
// Modifier value 3 (Shift with Control) gives bit 8, so Ctrl+Shift+V matches the PASTE row. Any
// value with Alt or Super has no row: Ctrl+Alt+V is 6, giving bit 64, and matches nothing.
const unsigned kCtrlShift = 1u << 3;

enum class Command { PASTE, CUT, COPY, SELECT_ALL };

struct Shortcut {
    unsigned modifierSet;
    int key;
    Command command;
};

const Shortcut kShortcuts[] = {
    {kCtrl | kCtrlShift, KEY_V, Command::PASTE},
    {kShift, KEY_INSERT, Command::PASTE},
    {kShift, KEY_DELETE, Command::CUT},
    {kCtrl, KEY_A, Command::SELECT_ALL},
    {kCtrl, KEY_C, Command::COPY},
    {kCtrl, KEY_INSERT, Command::COPY},
    {kCtrl, KEY_X, Command::CUT},
};

const Shortcut* findShortcut(int modifiers, int key) {
    // The caller masks modifiers to 0..15, so the shift stays within 16 bits. Shift+Insert reports
    // 1 and tests bit 2 against each row, and the first matching row in table order wins.
    const unsigned modifierBit = 1u << modifiers;
    const auto found = std::find_if(std::begin(kShortcuts), std::end(kShortcuts), [&](const Shortcut& shortcut) {
        return shortcut.key == key && (shortcut.modifierSet & modifierBit) != 0;
    });
    return found == std::end(kShortcuts) ? nullptr : found;
}

bool isNavigationKey(int key) {
    return key == KEY_ESCAPE || key == KEY_ENTER || key == KEY_TAB || (key >= KEY_RIGHT && key <= KEY_END) ||
           key == KEY_KP_ENTER;
}

// The attached field, when it is a text field on screen.
struct AttachedField {
    cocos2d::IMEDelegate* delegate = nullptr;
    cocos2d::TextFieldTTF* field = nullptr;
    unsigned sequence = 0;
};

AttachedField attachedField() {
    AttachedField attached;
    attached.delegate = cocos2d::zantImeAttachedDelegate(&attached.sequence);
    attached.field = dynamic_cast<cocos2d::TextFieldTTF*>(attached.delegate);
    // A field that is hidden, or is not under the running scene, counts as no field.
    if (attached.field && !isFieldOnScreen(attached.field))
        attached.field = nullptr;
    return attached;
}

void runShortcut(Command command, const AttachedField& attached, bool selected) {
    switch (command) {
    case Command::PASTE:
        // While the field is selected, paste empties it first, so the clipboard line replaces the
        // whole text.
        pasteIntoField(attached.field, selected);
        break;
    case Command::CUT:
        copyOrCutField(attached.field, true);
        break;
    case Command::COPY:
        copyOrCutField(attached.field, false);
        break;
    case Command::SELECT_ALL:
        TextInputSelection::getInstance()->select(attached.field, attached.delegate, attached.sequence);
        break;
    }
}

} // namespace

void installTextInputHooks() {
    cocos2d::zantSetTextInputHooks(onTextInputKey, onTextInputChar);
}

bool onTextInputKey(int key, int /*scancode*/, int action, int modifiers) {
    if (action == ACTION_RELEASE)
        return false;
    TextInputSelection* selection = TextInputSelection::getInstance();
    const AttachedField attached = attachedField();
    if (!attached.field) {
        selection->clear("key: khong co o dang hien");
        return false;
    }
    // A selection of another field, or of this field under an earlier attach sequence, ends here,
    // before `selected` is read.
    if (selection->getField() && !selection->holds(attached.field, attached.sequence))
        selection->clear("key: doi o");
    const bool selected = selection->holds(attached.field, attached.sequence);

    if (const Shortcut* shortcut = findShortcut(modifiers & 15, key)) {
        // Only a press runs the command. Any other non-release action on a shortcut key is still
        // swallowed, so the engine never sees it.
        if (action == ACTION_PRESS)
            runShortcut(shortcut->command, attached, selected);
        return true;
    }
    // Shift+Delete never reaches this check, because the CUT row matched it above.
    if (key == KEY_BACKSPACE || key == KEY_DELETE) {
        if (!selected)
            return false;
        clearTextField(attached.field);
        selection->clear("thay ca o");
        return true;
    }
    // Navigation keys end the selection but are not swallowed, so the engine still handles them.
    if (selected && isNavigationKey(key))
        selection->clear("key: phim dieu huong");
    return false;
}

bool onTextInputChar(unsigned int /*codePoint*/) {
    TextInputSelection* selection = TextInputSelection::getInstance();
    if (!selection->getField())
        return false;
    const AttachedField attached = attachedField();
    // Typing over a selection empties the field first. Returning false then lets the engine insert
    // the typed character, so the character replaces the whole text.
    if (attached.field && attached.delegate == selection->getDelegate() &&
        selection->holds(attached.field, attached.sequence)) {
        inputLog("[ZANTInput] go chu khi dang chon -> thay ca o\n");
        clearTextField(attached.field);
        selection->clear("thay ca o");
    } else {
        selection->clear("char: doi o / o an");
    }
    return false;
}

} // namespace zant
