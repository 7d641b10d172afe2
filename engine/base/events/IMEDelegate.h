#pragma once

#include <cstddef>
#include <string>

namespace cocos2d {

// Something that takes keyboard text while it is attached to the input method. At most one
// delegate is attached at a time (IMEDispatcher). Main thread only.
class IMEDelegate {
public:
    virtual ~IMEDelegate();

    // Asks the dispatcher to make this the attached delegate; false when refused.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

protected:
    friend class IMEDispatcher;

    IMEDelegate() = default;

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}

    // UTF-8 bytes typed or pasted; `length` bytes of `text`.
    virtual void insertText(const char* /*text*/, size_t /*length*/) {}
    virtual void deleteBackward() {}
    virtual const std::string& getContentText();
};

} // namespace cocos2d
