#pragma once

#include <string>

#include "engine/2d/ActionInstant.h"
#include "engine/base/Ref.h"
#include "engine/base/WeakLink.h"
#include "engine/base/data/Map.h"

namespace cocosbuilder {

// What a read node graph keeps beside its nodes: its root, and the call-func actions that its
// named callbacks run.
class CCBAnimationManager : public cocos2d::Ref {
public:
    // Null once the root is destroyed.
    cocos2d::Node* getRootNode() const { return _rootNode.get(); }
    // Not retained: the root holds the graph, and the graph's owner holds the root; a script
    // may keep the manager longer.
    void setRootNode(cocos2d::Node* rootNode) { _rootNode = rootNode; }

    // Keeps `callFunc` (retained) as the action of the callback `callbackNamed`, replacing the
    // one kept before; a null action forgets the name.
    void setCallFunc(cocos2d::CallFunc* callFunc, const std::string& callbackNamed);
    // Null when nothing is kept under the name.
    cocos2d::CallFunc* getCallFunc(const std::string& callbackNamed) const;
    // Runs the callback's action on the root node; false when there is no root or no action.
    bool runCallback(const std::string& callbackNamed);

private:
    cocos2d::WeakLink<cocos2d::Node> _rootNode;
    cocos2d::Map<std::string, cocos2d::CallFunc*> _callFuncs;
};

} // namespace cocosbuilder
