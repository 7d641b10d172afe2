#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace re2 {
class RE2;
}

namespace cocos2d {

class Node;

// A name that children are searched by (Node::enumerateChildren): elements separated by '/',
// each either ".." (the parent) or a regular expression that a child's whole name must match;
// "//" at the start tries the rest from every descendant. The expressions are RE2's (no
// back-references, no look-around): matching takes time linear in the name whatever the pattern,
// and no pattern makes it recurse.
class ChildNamePath {
public:
    // More elements than any tree is deep is a mistake, and each one costs a regular expression.
    static const size_t MAX_ELEMENTS;

    explicit ChildNamePath(const std::string& name);
    ~ChildNamePath();

    // Empty when the name can be searched with; otherwise why it cannot (a short text).
    const std::string& error() const { return _error; }

    // Calls callback with each node the path leads to from `node`, until it returns true. A node
    // reached again along another path (through "..") is not passed again.
    void enumerate(Node* node, const std::function<bool(Node*)>& callback) const;

private:
    struct Element;
    class Walk;

    std::vector<Element> _elements;
    bool _recursive = false;
    bool _returnsToParent = false;
    std::string _error;
};

} // namespace cocos2d
