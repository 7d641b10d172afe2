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
    if (_luaID) {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
            engine->removeScriptObject(this);
    }
}

void Ref::retain() {
    CCASSERT(_referenceCount > 0, "reference count should be greater than 0");
    ++_referenceCount;
}

void Ref::release() {
    CCASSERT(_referenceCount > 0, "reference count should be greater than 0");
    if (--_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

} // namespace cocos2d
