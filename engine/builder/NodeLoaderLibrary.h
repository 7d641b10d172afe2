#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"

namespace cocos2d {
class Node;
} // namespace cocos2d

namespace cocosbuilder {

// Makes the node of one class from its description in a node graph file (the class's own fields;
// the reader applies the fields every node shares). Null when the description cannot be made
// into a node.
using NodeLoader = std::function<cocos2d::Node*(const rapidjson::Value& description)>;

// The node classes a CCBReader can make, by the class name a node graph file gives.
class NodeLoaderLibrary : public cocos2d::Ref {
public:
    // The shared library, with the engine's classes registered (README-node-graph-format.md).
    static NodeLoaderLibrary* getInstance();
    static void destroyInstance();
    // A new, empty library; autoreleased.
    static NodeLoaderLibrary* library();

    void registerDefaultNodeLoaders();
    // Replaces the loader of that class.
    void registerNodeLoader(const std::string& className, NodeLoader loader);
    void unregisterNodeLoader(const std::string& className);
    // Null when the class has no loader.
    const NodeLoader* getNodeLoader(const std::string& className) const;
    // The registered class names, sorted and joined with ", " (for messages).
    std::string classNames() const;

private:
    std::unordered_map<std::string, NodeLoader> _loaders;
};

} // namespace cocosbuilder
