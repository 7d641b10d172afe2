#pragma once

// The select-all state of the editing keys: at most one text field is selected, shown by
// tinting its text, and watched every frame so that the selection ends when the field is
// detached, attached again, hidden, or its text changes. Main thread only.

#include "engine/math/Color.h"

#include <string>

namespace cocos2d {
class IMEDelegate;
class TextFieldTTF;
} // namespace cocos2d

namespace zant {

// True when the field and every ancestor up to the running scene are visible and the chain of
// parents reaches the running scene.
bool isFieldOnScreen(const cocos2d::TextFieldTTF* field);

class TextInputSelection {
public:
    static TextInputSelection* getInstance();

    static const cocos2d::Color4B kHighlightColor;
    static const char* const kWatchKey;

    void select(cocos2d::TextFieldTTF* field, cocos2d::IMEDelegate* delegate, unsigned sequence);
    // Restores the colour, stops the watch and lets the field go; nothing when none is selected.
    void clear(const char* reason);

    cocos2d::TextFieldTTF* getField() const { return _field; }
    cocos2d::IMEDelegate* getDelegate() const { return _imeDelegate; }
    unsigned getAttachSequence() const { return _attachSequence; }
    // The field is selected under this attachment.
    bool holds(const cocos2d::TextFieldTTF* field, unsigned sequence) const {
        return _field && _field == field && _attachSequence == sequence;
    }

    void selectionWatchTick();

private:
    TextInputSelection() = default;
    void startSelectionWatch();

    cocos2d::TextFieldTTF* _field = nullptr;
    cocos2d::IMEDelegate* _imeDelegate = nullptr;
    unsigned _attachSequence = 0;
    std::string _textCopy;
    cocos2d::Color4B _savedColor;
};

} // namespace zant
