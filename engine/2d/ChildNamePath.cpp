#include "engine/2d/ChildNamePath.h"

#include "engine/2d/Node.h"

#include <re2/re2.h>

#include <set>
#include <utility>

namespace cocos2d {

const size_t ChildNamePath::MAX_ELEMENTS = 64;

namespace {

// RE2's own error texts quote the whole pattern; a log line keeps its start.
const size_t kErrorTextLimit = 160;

} // namespace

struct ChildNamePath::Element {
    // Null for "..".
    std::unique_ptr<re2::RE2> pattern;
};

// One enumeration: the path is tried element by element; with ".." in it the same node can be
// reached at the same element along many paths (a child and back, over and over), so those
// pairs are walked once each, which keeps the work within nodes times elements.
class ChildNamePath::Walk {
public:
    Walk(const ChildNamePath& path, const std::function<bool(Node*)>& callback) : _path(path), _callback(callback) {}

    bool from(Node* node, size_t index) {
        if (_path._returnsToParent && !_seen.emplace(node, index).second)
            return false;
        if (index == _path._elements.size())
            return _callback(node);
        const Element& element = _path._elements[index];
        if (!element.pattern)
            return node->getParent() && from(node->getParent(), index + 1);
        const Vector<Node*> children = node->getChildren();
        for (Node* child : children)
            if (matches(child, element) && from(child, index + 1))
                return true;
        return false;
    }

    // Tries the path from every descendant whose name matches the first element.
    bool fromDescendants(Node* node) {
        const Vector<Node*> children = node->getChildren();
        for (Node* child : children) {
            if (matches(child, _path._elements.front()) && from(child, 1))
                return true;
            if (fromDescendants(child))
                return true;
        }
        return false;
    }

private:
    static bool matches(const Node* child, const Element& element) {
        return re2::RE2::FullMatch(child->getName(), *element.pattern);
    }

    const ChildNamePath& _path;
    const std::function<bool(Node*)>& _callback;
    std::set<std::pair<const Node*, size_t>> _seen;
};

ChildNamePath::ChildNamePath(const std::string& name) {
    _recursive = name.compare(0, 2, "//") == 0;
    const std::string path = _recursive ? name.substr(2) : name;
    re2::RE2::Options options;
    options.set_log_errors(false);
    size_t start = 0;
    while (_error.empty()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (_elements.size() == MAX_ELEMENTS) {
            _error = "more than " + std::to_string(MAX_ELEMENTS) + " path elements";
            break;
        }
        Element element;
        if (part == "..") {
            _returnsToParent = true;
        } else {
            element.pattern = std::make_unique<re2::RE2>(part, options);
            if (!element.pattern->ok())
                _error = element.pattern->error().substr(0, kErrorTextLimit);
        }
        _elements.push_back(std::move(element));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
}

ChildNamePath::~ChildNamePath() = default;

void ChildNamePath::enumerate(Node* node, const std::function<bool(Node*)>& callback) const {
    if (!_error.empty() || !callback)
        return;
    Walk walk(*this, callback);
    if (_recursive && _elements.front().pattern)
        walk.fromDescendants(node);
    else
        walk.from(node, 0);
}

} // namespace cocos2d
