#pragma once

#include "engine/2d/Node.h"

namespace cocos2d {

// A part is a child that its holder keeps a pointer to without counting it: the child list
// keeps it alive, and the holder forgets it in Node::childRemoved when it leaves, so the
// pointer is null, never freed, once a script removed the child.

// Makes `part` a child of `holder` kept in `slot`. The slot stays null when the child is refused
// (it has a parent, or would make the tree too deep) or an enter handler took it away.
template <class T>
void adoptPart(Node* holder, T*& slot, T* part, int localZOrder = 0) {
    slot = part;
    if (part)
        holder->addChild(part, localZOrder);
    if (slot && slot->getParent() != holder)
        slot = nullptr;
}

// Forgets the part in `slot` when it is the child that left.
template <class T>
void forgetPart(T*& slot, const Node* child) {
    if (slot == child)
        slot = nullptr;
}

} // namespace cocos2d
