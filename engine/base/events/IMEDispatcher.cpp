#include "engine/base/events/IMEDispatcher.h"

#include "engine/base/Ref.h"
#include "engine/base/Retained.h"
#include "engine/base/events/IMEDelegate.h"

namespace cocos2d {

namespace {

// A delegate's handlers (a text field's script listeners) may let its last reference go, and the
// delegate's operation goes on after them (an inserted line end ends editing, then the insertion
// is told): a counted delegate is held for each call the dispatcher makes.
// One whose count is already 0 is being destroyed and is not held.
class HeldDelegate {
public:
    explicit HeldDelegate(IMEDelegate* delegate) : _hold(counted(delegate)) {}

private:
    static Ref* counted(IMEDelegate* delegate) {
        Ref* object = dynamic_cast<Ref*>(delegate);
        return object && object->getReferenceCount() > 0 ? object : nullptr;
    }

    Retained<Ref> _hold;
};

} // namespace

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
    const HeldDelegate hold(delegate);
    if (_attached && _attached != delegate) {
        // The current one may insist on keeping the input.
        if (!_attached->canDetachWithIME())
            return false;
        IMEDelegate* previous = _attached;
        const HeldDelegate holdPrevious(previous);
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
    const HeldDelegate hold(delegate);
    _attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    if (delegate == _attached)
        _attached = nullptr;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t length) {
    if (!_attached || !text || length == 0)
        return;
    IMEDelegate* delegate = _attached;
    const HeldDelegate hold(delegate);
    delegate->insertText(text, length);
}

void IMEDispatcher::dispatchDeleteBackward() {
    IMEDelegate* delegate = _attached;
    if (!delegate)
        return;
    const HeldDelegate hold(delegate);
    delegate->deleteBackward();
}

IMEDelegate* zantImeAttachedDelegate(unsigned* sequence) {
    IMEDispatcher* dispatcher = IMEDispatcher::sharedDispatcher();
    if (sequence)
        *sequence = dispatcher->getAttachSequence();
    return dispatcher->getAttachedDelegate();
}

} // namespace cocos2d
