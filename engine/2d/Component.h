#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace cocos2d {

class Node;

// Behaviour kept by one node under a name (Node::addComponent). The owner is not retained: the
// node keeps its components and clears their owner when it goes.
class Component : public Ref {
public:
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Node* getOwner() const { return _owner; }
    void setOwner(Node* owner) { _owner = owner; }

protected:
    Component() = default;

private:
    std::string _name;
    Node* _owner = nullptr;
};

} // namespace cocos2d
