#include "engine/ui/TextField.h"

#include "engine/ui/UICCTextField.h"

#include <new>

namespace cocos2d {
namespace ui {

namespace {

TextField::EventType eventFor(UICCTextField::EditKind kind) {
    switch (kind) {
    case UICCTextField::EditKind::Attach:
        return TextField::EventType::ATTACH_WITH_IME;
    case UICCTextField::EditKind::Detach:
        return TextField::EventType::DETACH_WITH_IME;
    case UICCTextField::EditKind::Insert:
        return TextField::EventType::INSERT_TEXT;
    default:
        return TextField::EventType::DELETE_BACKWARD;
    }
}

} // namespace

TextField* TextField::create() {
    return create("", "Arial", 20.0f);
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return autoreleasedIfInitialised(new (std::nothrow) TextField(), [&](TextField* field) {
        return field->initWithField(placeholder, fontName, fontSize);
    });
}

// Something else may keep the field (the client's selection): it must not call a gone widget.
TextField::~TextField() {
    if (_field) {
        _field->setEditListener(nullptr);
        _field->release();
    }
}

// The field is a real child, so the input method's users (the client's editing keys) find it
// on the stage through its parents. A script can remove it (removeAllChildren): the widget keeps
// its own reference.
bool TextField::initWithField(const std::string& placeholder, const std::string& fontName, float fontSize) {
    if (!Widget::init())
        return false;
    _field = UICCTextField::create(placeholder, fontName, fontSize);
    if (!_field)
        return false;
    _field->retain();
    _field->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    _field->setEditListener([this](UICCTextField::EditKind kind) {
        fireCallback(_textFieldEventCallback, static_cast<Ref*>(this), eventFor(kind));
    });
    addChild(_field);
    setTouchEnabled(true);
    updateContentSizeWithVirtualRenderer();
    return true;
}

void TextField::setString(const std::string& text) {
    _field->setString(text);
    updateContentSizeWithVirtualRenderer();
}

const std::string& TextField::getString() const {
    return _field->getString();
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    _field->setPlaceHolder(placeholder);
    updateContentSizeWithVirtualRenderer();
}

void TextField::setPasswordEnabled(bool enabled) {
    _field->setPasswordEnabled(enabled);
}

void TextField::attachWithIME() {
    _field->attachWithIME();
}

void TextField::didNotSelectSelf() {
    _field->detachWithIME();
}

Size TextField::getVirtualRendererSize() const {
    return _field ? _field->getContentSize() : Size::ZERO;
}

void TextField::releaseUpEvent() {
    Widget::releaseUpEvent();
    _field->attachWithIME();
}

} // namespace ui
} // namespace cocos2d
