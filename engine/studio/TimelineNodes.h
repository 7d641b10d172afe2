#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/data/Map.h"

namespace cocos2d {
class Node;
}

namespace cocostudio {
namespace timeline {

// The nodes a timeline's frames name, under the node it runs on. A node found is kept (counted)
// and stays the frame's node while it is still under that node with that name; a name not kept
// is answered from one breadth-first index of the whole tree, made at most once until a script
// may have changed the tree. So a step costs one walk of the tree, not one per frame.
class TimelineNodes {
public:
    // The first node named `name` under `root` (breadth first, `root` included); `root` for "".
    cocos2d::Node* find(cocos2d::Node* root, const std::string& name);
    // A script ran: the tree may have changed, the index may name freed nodes.
    void forgetTree();
    // Drops every node kept: the timeline runs on another node, or on none.
    void clear();

private:
    cocos2d::Map<std::string, cocos2d::Node*> _kept;
    std::unordered_map<std::string, cocos2d::Node*> _index; // valid until forgetTree
    bool _indexed = false;
};

} // namespace timeline
} // namespace cocostudio
