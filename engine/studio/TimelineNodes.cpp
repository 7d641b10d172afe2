/*
 * Answers name lookups for timeline frames under a root node. A retaining cache of earlier answers
 * is tried first, then a name-to-node index filled by one breadth-first walk and kept until
 * forgetTree. clear also empties the cache.
 */
#include "engine/studio/TimelineNodes.h"

#include <deque>

#include "engine/2d/Node.h"

namespace cocostudio {
namespace timeline {

namespace {

bool isUnder(const cocos2d::Node* node, const cocos2d::Node* root) {
    for (; node; node = node->getParent())
        if (node == root)
            return true;
    return false;
}

} // namespace

cocos2d::Node* TimelineNodes::find(cocos2d::Node* root, const std::string& name) {
    if (name.empty())
        return root;
    // A kept node counts only while it still has this name and still hangs under root; after a
    // rename or a move, the index decides.
    cocos2d::Node* kept = _kept.at(name);
    if (kept && kept->getName() == name && isUnder(kept, root))
        return kept;
    if (!_indexed) {
        std::deque<cocos2d::Node*> queue{root};
        while (!queue.empty()) {
            cocos2d::Node* node = queue.front();
            queue.pop_front();
            // emplace keeps the first entry for each name, so the shallowest node wins.
            _index.emplace(node->getName(), node);
            for (cocos2d::Node* child : node->getChildren())
                queue.push_back(child);
        }
        _indexed = true;
    }
    const auto found = _index.find(name);
    if (found == _index.end()) {
        _kept.erase(name);
        return nullptr;
    }
    _kept.insert(name, found->second);
    return found->second;
}

void TimelineNodes::forgetTree() {
    _index.clear();
    _indexed = false;
}

void TimelineNodes::clear() {
    forgetTree();
    _kept.clear();
}

} // namespace timeline
} // namespace cocostudio
