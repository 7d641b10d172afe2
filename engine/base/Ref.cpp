#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Macros.h"
#include "engine/base/ScriptEngineProtocol.h"

namespace cocos2d {

namespace {
unsigned int nextObjectId = 0;
}

Ref::Ref() : _ID(++nextObjectId) {}

Ref::~Ref() {
    // An object deleted without its last release goes here.
    if (_referenceCount > 0)
        vanish();
    // Links let go during the destructors (a part releasing its link to this object) leave the
    // anchor to this destructor.
    if (_weakAnchor && _weakAnchor->links == 0)
        delete _weakAnchor;
    else if (_weakAnchor)
        _weakAnchor->orphaned = true;
}

void Ref::vanish() {
    if (_weakAnchor)
        _weakAnchor->alive = false;
    if (_luaID) {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
            engine->removeScriptObject(this);
    }
}

Ref::WeakAnchor* Ref::weakAnchor() {
    if (!_weakAnchor) {
        _weakAnchor = new WeakAnchor();
        // An object whose last reference went is already gone for its links.
        _weakAnchor->alive = _referenceCount > 0;
    }
    return _weakAnchor;
}

void Ref::dropWeakAnchor(WeakAnchor* anchor) {
    if (anchor && --anchor->links == 0 && anchor->orphaned)
        delete anchor;
}

void Ref::retain() {
    CCASSERT(_referenceCount > 0, "reference count should be greater than 0");
    ++_referenceCount;
}

void Ref::release() {
    CCASSERT(_referenceCount > 0, "reference count should be greater than 0");
    if (--_referenceCount == 0) {
        // Gone for links and scripts before any destructor runs: a destructor that lets other
        // objects go may run the script (a finalizer at an allocation), which must find this
        // object gone, not half destroyed.
        vanish();
        delete this;
    }
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

} // namespace cocos2d
