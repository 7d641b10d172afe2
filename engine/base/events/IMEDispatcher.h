#pragma once

#include <cstddef>

namespace cocos2d {

class IMEDelegate;

// Routes keyboard text to the one attached IMEDelegate. Every attachment (also of the delegate
// already attached) takes the next attach sequence number, so a field that is attached again
// can be told from one that stayed attached. Main thread only.
class IMEDispatcher {
public:
    static IMEDispatcher* sharedDispatcher();

    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    // A delegate going away: forgotten without asking it anything.
    void removeDelegate(IMEDelegate* delegate);

    void dispatchInsertText(const char* text, size_t length);
    void dispatchDeleteBackward();

    IMEDelegate* getAttachedDelegate() const { return _attached; }
    unsigned getAttachSequence() const { return _sequence; }

private:
    IMEDispatcher() = default;

    IMEDelegate* _attached = nullptr;
    unsigned _sequence = 0;
};

// The delegate attached now (null when none) and, when `sequence` is given, the attach sequence
// number. Part of the engine's exported interface for the client's editing keys.
IMEDelegate* zantImeAttachedDelegate(unsigned* sequence);

} // namespace cocos2d
