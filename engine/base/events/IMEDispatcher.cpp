#include "engine/base/events/IMEDispatcher.h"

#include "engine/base/events/IMEDelegate.h"

namespace cocos2d {

IMEDelegate::~IMEDelegate() {
    IMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool IMEDelegate::attachWithIME() {
    return IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

bool IMEDelegate::detachWithIME() {
    return IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
}

const std::string& IMEDelegate::getContentText() {
    static const std::string empty;
    return empty;
}

IMEDispatcher* IMEDispatcher::sharedDispatcher() {
    static IMEDispatcher instance;
    return &instance;
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || !delegate->canAttachWithIME())
        return false;
    if (_attached && _attached != delegate) {
        // The current one may insist on keeping the input.
        if (!_attached->canDetachWithIME())
            return false;
        IMEDelegate* previous = _attached;
        _attached = nullptr;
        previous->didDetachWithIME();
    }
    _attached = delegate;
    ++_sequence;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || delegate != _attached || !delegate->canDetachWithIME())
        return false;
    _attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    if (delegate == _attached)
        _attached = nullptr;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t length) {
    if (_attached && text && length > 0)
        _attached->insertText(text, length);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (_attached)
        _attached->deleteBackward();
}

IMEDelegate* zantImeAttachedDelegate(unsigned* sequence) {
    IMEDispatcher* dispatcher = IMEDispatcher::sharedDispatcher();
    if (sequence)
        *sequence = dispatcher->getAttachSequence();
    return dispatcher->getAttachedDelegate();
}

} // namespace cocos2d
