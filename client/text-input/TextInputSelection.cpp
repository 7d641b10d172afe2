/*
 * Keeps the single select-all selection. Selecting retains the field, stores its text, delegate,
 * attach sequence and colour, and tints it; clearing undoes each of these. A per-frame scheduler
 * entry compares the engine's attached delegate and sequence, the field's visibility and its text
 * with what was stored. It clears the selection on the first difference.
 */
#include "client/text-input/TextInputSelection.h"

#include "client/text-input/InputLog.h"
#include "engine/2d/Scene.h"
#include "engine/2d/TextFieldTTF.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/events/IMEDispatcher.h"

namespace zant {

const cocos2d::Color4B TextInputSelection::kHighlightColor(120, 200, 255, 255);
const char* const TextInputSelection::kWatchKey = "ZANT_TextInput_selectAll";

bool isFieldOnScreen(const cocos2d::TextFieldTTF* field) {
    const cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (!scene)
        return false;
    // The walk starts at the field and goes up through the parents. A hidden node returns false,
    // and a chain that runs out without meeting the running scene is off screen.
    for (const cocos2d::Node* node = field; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
        if (node == scene)
            return true;
    }
    return false;
}

TextInputSelection* TextInputSelection::getInstance() {
    static TextInputSelection instance;
    return &instance;
}

void TextInputSelection::select(cocos2d::TextFieldTTF* field, cocos2d::IMEDelegate* delegate, unsigned sequence) {
    // Selecting the selected field again only refreshes the stored text, so the tint and the saved
    // colour are left alone.
    if (field && field == _field) {
        _textCopy = field->getString();
        return;
    }
    clear("");
    // An empty or null field is never selected, and by this point any previous selection has
    // already ended.
    if (!field || field->getString().empty())
        return;
    // The field is retained while selected, and clear releases it.
    field->retain();
    _field = field;
    _imeDelegate = delegate;
    _attachSequence = sequence;
    _textCopy = field->getString();
    _savedColor = field->getTextColor();
    field->setTextColor(kHighlightColor);
    startSelectionWatch();
    inputLog("[ZANTInput] Ctrl+A chon het (mau goc %d,%d,%d,%d seq %u)\n", _savedColor.r, _savedColor.g, _savedColor.b,
             _savedColor.a, sequence);
}

void TextInputSelection::clear(const char* reason) {
    if (!_field)
        return;
    inputLog("[ZANTInput] bo chon (%s)\n", reason);
    cocos2d::TextFieldTTF* field = _field;
    // The state is reset before the field is touched. The colour is restored before release,
    // because release may drop the last reference.
    _field = nullptr;
    _imeDelegate = nullptr;
    _textCopy.clear();
    cocos2d::Director::getInstance()->getScheduler()->unschedule(kWatchKey, this);
    field->setTextColor(_savedColor);
    field->release();
}

void TextInputSelection::startSelectionWatch() {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    if (scheduler->isScheduled(kWatchKey, this))
        return;
    // An interval of 0 runs the watch every frame. The key and target let clear unschedule it.
    scheduler->schedule([this](float) { selectionWatchTick(); }, this, 0.0f, false, kWatchKey);
}

void TextInputSelection::selectionWatchTick() {
    if (!_field)
        return;
    unsigned sequence = 0;
    cocos2d::IMEDelegate* attached = cocos2d::zantImeAttachedDelegate(&sequence);
    // The checks run in this order, so only the first difference found is logged as the reason.
    if (attached != _imeDelegate)
        clear("tick: doi o");
    else if (sequence != _attachSequence)
        clear("tick: bam lai o");
    else if (!isFieldOnScreen(_field))
        clear("tick: o bi an / roi man hinh");
    else if (_field->getString() != _textCopy)
        clear("tick: noi dung doi");
}

} // namespace zant
