#include "engine/builder/CCBAnimationManager.h"

#include "engine/2d/ActionInstant.h"
#include "engine/2d/Node.h"

namespace cocosbuilder {

void CCBAnimationManager::setCallFunc(cocos2d::CallFunc* callFunc, const std::string& callbackNamed) {
    if (callFunc)
        _callFuncs.insert(callbackNamed, callFunc);
    else
        _callFuncs.erase(callbackNamed);
}

cocos2d::CallFunc* CCBAnimationManager::getCallFunc(const std::string& callbackNamed) const {
    return _callFuncs.at(callbackNamed);
}

bool CCBAnimationManager::runCallback(const std::string& callbackNamed) {
    cocos2d::CallFunc* callFunc = getCallFunc(callbackNamed);
    if (!_rootNode || !callFunc)
        return false;
    // Held for the call: the callback may replace itself.
    callFunc->retain();
    callFunc->startWithTarget(_rootNode);
    callFunc->execute();
    callFunc->release();
    return true;
}

} // namespace cocosbuilder
