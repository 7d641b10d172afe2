/*
 * Reads a node graph JSON file into nodes. readNodeGraphFromFile first resets the reader's
 * per-read state (owner, outlet and callback lists, animation manager), then checks the file's
 * format and version and hands its "root" object to a GraphReader. The GraphReader walks
 * descriptions depth first: for each one it makes the node through the library's loader for its
 * class, applies the common fields, reads the children, binds owner outlets and callbacks, then
 * reports the node to the listener. The first fault logs the source and a path such as
 * root.children[2].class and returns null up the whole walk.
 */
#include "engine/builder/CCBReader.h"

#include "engine/2d/MenuItem.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Macros.h"
#include "engine/base/data/JsonFields.h"
#include "engine/base/data/JsonFile.h"
#include "engine/builder/CCBAnimationManager.h"
#include "engine/builder/NodeGraphFields.h"
#include "engine/builder/NodeLoaderLibrary.h"

namespace cocosbuilder {

using cocos2d::log;
using cocos2d::Node;
using rapidjson::Value;

namespace {

// The format name and version the file must declare for readFormatFile to accept it.
const char* const kFormatName = "zant-ccb";
const int kFormatVersion = 1;
// Deeper graphs are taken for a broken (or hostile) file rather than read recursively.
const int kMaxDepth = 64;

// Reads one node description and its children; null (with a log line) on the first fault.
class GraphReader {
public:
    // `source` is the file name, used only in fault messages; `withOwner` turns outlet and
    // callback binding on.
    GraphReader(CCBReader* reader, const NodeLoaderLibrary& library, const std::string& source, bool withOwner)
        : _reader(reader), _library(library), _source(source), _withOwner(withOwner) {}

    // The root is depth 0 and depth 64 is still read, so a graph has at most 65 levels. Children
    // are read before the node is bound and reported, so a child's outlet is assigned before its
    // parent's.
    Node* read(const Value& description, const cocos2d::Size& parentSize, const std::string& path, int depth) {
        if (!description.IsObject())
            return fault(path, "expected a node object");
        if (depth > kMaxDepth)
            return fault(path, "nodes nested too deep");
        // A missing or non-string class falls back to text's default, and the lookup below then
        // reports it as unknown.
        const std::string className = fields::text(description, "class");
        const NodeLoader* loader = _library.getNodeLoader(className);
        if (!loader)
            return fault(path + ".class",
                         ("unknown class \"" + className + "\" (known: " + _library.classNames() + ")"));
        // The loader makes the node from the whole description and may read class-specific fields
        // from it.
        Node* node = (*loader)(description);
        if (!node)
            return fault(path, "the " + className + " cannot be made (a missing picture?)");
        // parentSize matters only for sizes given in percent.
        applyCommonFields(node, description, parentSize);
        if (!readChildren(node, description, path, depth))
            return nullptr;
        bindToOwner(node, description);
        _reader->nodeLoaded(node);
        return node;
    }

    // Returns null so that callers can end with return fault(...).
    Node* fault(const std::string& path, const std::string& message) const {
        log("CCBReader: %s: %s: %s", _source.c_str(), path.c_str(), message.c_str());
        return nullptr;
    }

private:
    // Name, tag, anchor, position and size fall back to what the loader set. Scale, rotation and
    // visibility fall back to 1, 0 and true, which replaces whatever the loader set.
    static void applyCommonFields(Node* node, const Value& d, const cocos2d::Size& parentSize) {
        node->setName(fields::text(d, "name", node->getName()));
        node->setTag(fields::integer(d, "tag", node->getTag()));
        node->setAnchorPoint(fields::pair(d, "anchor", node->getAnchorPoint()));
        node->setPosition(fields::pair(d, "position", node->getPosition()));
        const cocos2d::Size own = node->getContentSize();
        cocos2d::Vec2 size = fields::pair(d, "size", cocos2d::Vec2(own.width, own.height));
        // Percent of the parent's size: a parent of 480x320 with size [50, 25] gives 240x80.
        if (fields::flag(d, "sizeInPercent", false))
            size = cocos2d::Vec2(parentSize.width * size.x / 100.0f, parentSize.height * size.y / 100.0f);
        // A negative width or height keeps the size the loader set; zero is accepted.
        if (size.x >= 0.0f && size.y >= 0.0f)
            node->setContentSize(cocos2d::Size(size.x, size.y));
        node->setScale(fields::number(d, "scale", 1.0f));
        node->setRotation(fields::number(d, "rotation", 0.0f));
        node->setVisible(fields::flag(d, "visible", true));
    }

    // Children are sized against this node's content size as just applied, so percent sizes are
    // taken level by level down the tree.
    bool readChildren(Node* node, const Value& description, const std::string& path, int depth) {
        const Value* children = cocos2d::json::member(description, "children");
        if (!children)
            return true;
        if (!children->IsArray()) {
            fault(path + ".children", "expected an array of node objects");
            return false;
        }
        // The nodes made before a fault are autoreleased and go with the pool.
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            // Paths grow per level, for example root.children[1].children[0].
            Node* child =
                read((*children)[i], node->getContentSize(), path + ".children[" + std::to_string(i) + "]", depth + 1);
            // The first faulty child stops the loop; the children already added go down with this
            // node once the caller returns null.
            if (!child)
                return false;
            node->addChild(child);
        }
        return true;
    }

    // Outlets and callbacks are the owner's: a file read without one binds nothing.
    void bindToOwner(Node* node, const Value& d) {
        // Set from whether readNodeGraphFromFile was given an owner.
        if (!_withOwner)
            return;
        const std::string outlet = fields::text(d, "ownerVar");
        if (!outlet.empty())
            _reader->assignOutlet(node, outlet);
        const std::string callback = fields::text(d, "ownerCallback");
        // Callbacks bind only on menu items; a callback name on any other node is ignored without
        // a log line.
        if (!callback.empty() && dynamic_cast<cocos2d::MenuItem*>(node))
            _reader->resolveCallback(node, callback);
    }

    CCBReader* _reader;
    const NodeLoaderLibrary& _library;
    std::string _source;
    bool _withOwner;
};

} // namespace

CCBReader::CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* memberVariableAssigner,
                     CCBSelectorResolver* selectorResolver, NodeLoaderListener* nodeLoaderListener)
    : _library(library), _memberVariableAssigner(memberVariableAssigner), _selectorResolver(selectorResolver),
      _nodeLoaderListener(nodeLoaderListener) {
    // Only the library is retained; the assigner, resolver and listener are plain pointers and
    // must outlive the reader.
    CC_SAFE_RETAIN(_library);
}

// CC_SAFE_RELEASE skips null, so a reader that never read anything is destroyed without fault.
CCBReader::~CCBReader() {
    CC_SAFE_RELEASE(_owner);
    CC_SAFE_RELEASE(_animationManager);
    CC_SAFE_RELEASE(_library);
}

Node* CCBReader::readNodeGraphFromFile(const char* fileName) {
    return readNodeGraphFromFile(fileName, nullptr);
}

Node* CCBReader::readNodeGraphFromFile(const char* fileName, cocos2d::Ref* owner) {
    return readNodeGraphFromFile(fileName, owner, cocos2d::Director::getInstance()->getWinSize());
}

Node* CCBReader::readNodeGraphFromFile(const char* fileName, cocos2d::Ref* owner, const cocos2d::Size& parentSize) {
    // The reset comes before the file name check, so even a failed read leaves the new owner,
    // empty lists and a fresh manager with no root.
    setOwner(owner);
    _ownerOutletNodes.clear();
    _ownerOutletNames.clear();
    _ownerCallbackNames.clear();
    CC_SAFE_RELEASE_NULL(_animationManager);
    // Made with one reference, held by the reader until the next read or its destruction.
    _animationManager = new CCBAnimationManager();

    if (!fileName || !*fileName) {
        log("CCBReader: no node graph file name given");
        return nullptr;
    }
    rapidjson::Document document;
    // False when the file cannot be read or does not declare this format and version.
    if (!cocos2d::readFormatFile(fileName, kFormatName, kFormatVersion, "CCBReader", document))
        return nullptr;
    // The GraphReader reads values straight from `document`, which lives until this function
    // returns.
    GraphReader reader(this, *_library, fileName, owner != nullptr);
    const Value* root = cocos2d::json::member(document, "root");
    if (!root)
        return reader.fault("root", "expected the root node object");
    // After a fault the node is null, so the manager's root is set to null as well.
    Node* node = reader.read(*root, parentSize, "root", 0);
    _animationManager->setRootNode(node);
    return node;
}

// Retaining before releasing means passing the current owner again never frees it in between.
void CCBReader::setOwner(cocos2d::Ref* owner) {
    CC_SAFE_RETAIN(owner);
    CC_SAFE_RELEASE(_owner);
    _owner = owner;
}

// The node and its name are recorded at the same index whether or not an assigner takes the node;
// the Vector retains the node.
void CCBReader::assignOutlet(Node* node, const std::string& name) {
    _ownerOutletNodes.pushBack(node);
    _ownerOutletNames.push_back(name);
    // A reader-wide assigner takes precedence over the owner, and its true/false answer is not
    // used.
    CCBMemberVariableAssigner* assigner = _memberVariableAssigner;
    if (!assigner)
        assigner = dynamic_cast<CCBMemberVariableAssigner*>(_owner);
    if (assigner)
        assigner->onAssignCCBMemberVariable(_owner, name.c_str(), node);
}

void CCBReader::resolveCallback(Node* item, const std::string& name) {
    _ownerCallbackNames.push_back(name);
    // As with outlets, a resolver given to the reader takes precedence over the owner.
    CCBSelectorResolver* resolver = _selectorResolver;
    if (!resolver)
        resolver = dynamic_cast<CCBSelectorResolver*>(_owner);
    if (resolver)
        resolver->onResolveCCBMenuItemSelector(_owner, name.c_str(), item);
}

void CCBReader::nodeLoaded(Node* node) {
    if (_nodeLoaderListener)
        _nodeLoaderListener->onNodeLoaded(node);
}

} // namespace cocosbuilder
