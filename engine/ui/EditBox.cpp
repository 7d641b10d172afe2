/*
 * Wraps a text field that the box holds by its own reference and also adds as a child. The field's
 * attach, detach and change events become "began", "ended", "return" and "changed" calls to one
 * script handler. A click attaches the field to the IME; Enter while attached marks the detach as
 * a return.
 */
#include "engine/ui/EditBox.h"

#include "engine/base/ScriptEngineProtocol.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/ui/UICCTextField.h"

#include <new>

namespace cocos2d {
namespace ui {

namespace {

void releaseScriptHandler(int handler) {
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    // A handler of 0 means none; with no script engine, nothing is released.
    if (handler && engine)
        engine->releaseHandler(handler);
}

} // namespace

EditBox* EditBox::create(const Size& size) {
    return autoreleasedIfInitialised(new (std::nothrow) EditBox(),
                                     [&](EditBox* box) { return box->initWithSize(size); });
}

EditBox::~EditBox() {
    if (_field) {
        // The listener's lambda captures this, so it is cleared before the box goes.
        _field->setEditListener(nullptr);
        _field->release();
    }
    releaseScriptHandler(_scriptHandler);
}

// The field is a real child, so the client's editing keys find it on the stage. A script can
// remove it (removeAllChildren): the box keeps its own reference.
bool EditBox::initWithSize(const Size& size) {
    if (!Widget::init())
        return false;
    // The font size is two thirds of the height: a 30-high box gets 20.
    _field = UICCTextField::create("", "Arial", size.height * 2.0f / 3.0f);
    if (!_field)
        return false;
    // Balanced by the release in the destructor.
    _field->retain();
    _field->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    _field->setEditListener([this](UICCTextField::EditKind kind) { onEdit(kind); });
    addChild(_field);
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
    setTouchEnabled(true);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode code, Event*) {
        if (code == EventKeyboard::KeyCode::KEY_ENTER && _field->isAttachedWithIME()) {
            // Set before detaching, so the Detach edit that follows sends "return" after "ended".
            _returning = true;
            _field->detachWithIME();
        }
    };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void EditBox::setText(const std::string& text) {
    _field->setString(text);
}

const std::string& EditBox::getText() const {
    return _field->getString();
}

void EditBox::setPlaceHolder(const std::string& placeholder) {
    _field->setPlaceHolder(placeholder);
}

void EditBox::setPasswordEnabled(bool enabled) {
    _field->setPasswordEnabled(enabled);
}

void EditBox::registerScriptEditBoxHandler(int handler) {
    // A new handler replaces the old one, whose script reference is released.
    unregisterScriptEditBoxHandler();
    _scriptHandler = handler;
}

void EditBox::unregisterScriptEditBoxHandler() {
    const int handler = _scriptHandler;
    // Cleared before the release, so the box never holds a released handler.
    _scriptHandler = 0;
    releaseScriptHandler(handler);
}

void EditBox::releaseUpEvent() {
    Widget::releaseUpEvent();
    _field->attachWithIME();
}

void EditBox::onEdit(UICCTextField::EditKind kind) {
    switch (kind) {
    case UICCTextField::EditKind::Attach:
        sendScriptEvent("began");
        break;
    case UICCTextField::EditKind::Detach: {
        // Read and reset first, so a later detach without Enter sends no "return".
        const bool returning = _returning;
        _returning = false;
        // Keeps the box alive even if a script reacting to "ended" drops the last reference, so
        // "return" can still be sent.
        retain();
        sendScriptEvent("ended");
        if (returning)
            sendScriptEvent("return");
        release();
        break;
    }
    default:
        // Every kind other than Attach and Detach counts as a change.
        sendScriptEvent("changed");
        break;
    }
}

void EditBox::sendScriptEvent(const char* name) {
    if (!_scriptHandler)
        return;
    retain();
    CommonScriptData data(_scriptHandler, name, this);
    ScriptEvent event(ScriptEventKind::CommonEvent, &data);
    ScriptEngineManager::sendEventToScript(event);
    release();
}

} // namespace ui
} // namespace cocos2d
