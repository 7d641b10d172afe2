/*
 * Stores named call-func actions and runs them against the root node.
 */
#include "engine/builder/CCBAnimationManager.h"

#include "engine/2d/ActionInstant.h"
#include "engine/2d/Node.h"
#include "engine/base/Retained.h"

namespace cocosbuilder {

void CCBAnimationManager::setCallFunc(cocos2d::CallFunc* callFunc, const std::string& callbackNamed) {
    if (callFunc)
        _callFuncs.insert(callbackNamed, callFunc);
    else
        _callFuncs.erase(callbackNamed);
}

cocos2d::CallFunc* CCBAnimationManager::getCallFunc(const std::string& callbackNamed) const {
    // at returns null for a name that was never stored, which runCallback treats as "no action".
    return _callFuncs.at(callbackNamed);
}

bool CCBAnimationManager::runCallback(const std::string& callbackNamed) {
    cocos2d::CallFunc* callFunc = getCallFunc(callbackNamed);
    cocos2d::Node* root = getRootNode();
    if (!root || !callFunc)
        return false;
    // Held for the call: the callback may replace itself or let the root go.
    const cocos2d::Retained<cocos2d::CallFunc> keepCallFunc(callFunc);
    const cocos2d::Retained<cocos2d::Node> keepRoot(root);
    // The root is set as the action's target before execute, so the callback runs with the root as
    // its target.
    callFunc->startWithTarget(root);
    callFunc->execute();
    return true;
}

} // namespace cocosbuilder
