#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/data/Vector.h"
#include "engine/math/Size.h"

namespace cocos2d {
class Node;
} // namespace cocos2d

namespace cocosbuilder {

class CCBAnimationManager;
class NodeLoaderLibrary;

// Told of each node a file names as an outlet of its owner ("ownerVar").
class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() = default;
    // True when the target took the node.
    virtual bool onAssignCCBMemberVariable(cocos2d::Ref* target, const char* memberVariableName,
                                           cocos2d::Node* node) = 0;
};

// Told of each menu item callback a file names for its owner ("ownerCallback").
class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() = default;
    virtual void onResolveCCBMenuItemSelector(cocos2d::Ref* target, const char* selectorName, cocos2d::Node* item) = 0;
};

// Told of each node when it and its children have been read.
class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() = default;
    virtual void onNodeLoaded(cocos2d::Node* node) = 0;
};

// Reads node graph files (README-node-graph-format.md) into nodes. With an owner, the nodes a
// file names as the owner's outlets are handed to the owner (or to the reader's member variable
// assigner), and kept in the reader's outlet list. Each read starts a new animation manager.
class CCBReader : public cocos2d::Ref {
public:
    explicit CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* memberVariableAssigner = nullptr,
                       CCBSelectorResolver* selectorResolver = nullptr,
                       NodeLoaderListener* nodeLoaderListener = nullptr);
    ~CCBReader() override;

    // The root node of the file (autoreleased), or null with a log line naming the fault. The
    // parent size is what sizes in percent are taken of (default: the window's size).
    cocos2d::Node* readNodeGraphFromFile(const char* fileName);
    cocos2d::Node* readNodeGraphFromFile(const char* fileName, cocos2d::Ref* owner);
    cocos2d::Node* readNodeGraphFromFile(const char* fileName, cocos2d::Ref* owner, const cocos2d::Size& parentSize);

    // The owner of the last read (retained), or null.
    cocos2d::Ref* getOwner() const { return _owner; }
    // The outlets of the last read handed to its owner, in file order.
    const cocos2d::Vector<cocos2d::Node*>& getOwnerOutletNodes() const { return _ownerOutletNodes; }
    const std::vector<std::string>& getOwnerOutletNames() const { return _ownerOutletNames; }
    const std::vector<std::string>& getOwnerCallbackNames() const { return _ownerCallbackNames; }
    // The animation manager of the last read (null before the first).
    CCBAnimationManager* getAnimationManager() const { return _animationManager; }

    // Called by the reading of a node description.
    void assignOutlet(cocos2d::Node* node, const std::string& name);
    void resolveCallback(cocos2d::Node* item, const std::string& name);
    void nodeLoaded(cocos2d::Node* node);

private:
    void setOwner(cocos2d::Ref* owner);

    NodeLoaderLibrary* _library;
    CCBMemberVariableAssigner* _memberVariableAssigner;
    CCBSelectorResolver* _selectorResolver;
    NodeLoaderListener* _nodeLoaderListener;
    cocos2d::Ref* _owner = nullptr;
    CCBAnimationManager* _animationManager = nullptr;
    cocos2d::Vector<cocos2d::Node*> _ownerOutletNodes;
    std::vector<std::string> _ownerOutletNames;
    std::vector<std::string> _ownerCallbackNames;
};

} // namespace cocosbuilder
