/*
 * Builds a node tree from a scene file: readSceneFile fills the document, and a NodeReader walks
 * it depth first from the "root" member down. For each description the reader makes the node by
 * its "class", applies its fields, calls the load callback and then reads and adds the children.
 * So the callback sees a node that has its fields but no children yet. The first fault is logged
 * with its dotted path, such as root.children[1].position, and null passes back up through every
 * level.
 */
#include "engine/studio/CSLoader.h"

#include <cmath>
#include <limits>

#include "engine/2d/Layer.h"
#include "engine/base/Log.h"
#include "engine/base/data/JsonFields.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/Armature.h"
#include "engine/studio/SceneFile.h"
#include "engine/ui/LayoutComponent.h"

namespace cocos2d {

namespace {

using rapidjson::Value;

const char* const kReader = "CSLoader";
// Deeper trees are taken for a broken (or hostile) file rather than read recursively.
constexpr int kMaxDepth = 64;

// Reads one node description and its children; null (with a log line) on the first fault.
class NodeReader {
public:
    NodeReader(const std::string& source, const CSLoader::ccNodeLoadCallback& callback)
        : _source(source), _callback(callback) {}

    Node* read(const Value& description, const std::string& path, int depth) {
        if (!description.IsObject())
            return fault(path, "expected a node object");
        if (depth > kMaxDepth)
            return fault(path, "nodes nested too deep");
        Node* node = make(description, path);
        if (!node || !applyFields(node, description, path))
            return nullptr;
        if (_callback)
            _callback(node);
        return addChildren(node, description, path, depth) ? node : nullptr;
    }

    // Returns null so that a caller can log and return from a Node* function in one statement;
    // callers that return bool add ", false".
    Node* fault(const std::string& path, const char* message) const {
        log("%s: %s: %s: %s", kReader, _source.c_str(), path.c_str(), message);
        return nullptr;
    }

private:
    Node* make(const Value& description, const std::string& path) const {
        std::string className;
        if (!json::stringMember(description, "class", &className))
            return fault(path + ".class", "expected \"Node\", \"Layer\" or \"Armature\"");
        if (className == "Node")
            return Node::create();
        if (className == "Layer")
            return Layer::create();
        if (className != "Armature")
            return fault(path + ".class", "expected \"Node\", \"Layer\" or \"Armature\"");
        std::string armature;
        if (!json::stringMember(description, "armature", &armature))
            return fault(path + ".armature", "expected a string naming the armature");
        // Whatever Armature::create returns comes back as it is; a null ends the read with no line
        // logged by this reader.
        return cocostudio::Armature::create(armature);
    }

    bool applyFields(Node* node, const Value& description, const std::string& path) const {
        // Members are handled in file order. "class", "armature" and "children" are skipped here
        // whatever their type, since make and addChildren read them.
        for (const auto& member : description.GetObject()) {
            const std::string key = member.name.GetString();
            const Value& value = member.value;
            // A known key with a value of the wrong type falls through to the last branch and
            // fails: "tag": 1.5 on the root gives a fault at root.tag. A "percentPosition" whose
            // layout component cannot be bound fails the same way.
            if (key == "name" && value.IsString())
                node->setName(value.GetString());
            else if (key == "tag" && value.IsInt())
                node->setTag(value.GetInt());
            else if (key == "visible" && value.IsBool())
                node->setVisible(value.GetBool());
            else if (key == "position" && isPoint(value))
                node->setPosition(float(value[0].GetDouble()), float(value[1].GetDouble()));
            else if (key == "percentPosition" && isPoint(value) && bindPercentPosition(node, value))
                continue;
            else if (key != "class" && key != "armature" && key != "children")
                return fault(path + "." + key, "not a field of this format, or of the wrong type"), false;
        }
        return true;
    }

    static bool bindPercentPosition(Node* node, const Value& value) {
        ui::LayoutComponent* layout = ui::LayoutComponent::bindLayoutComponent(node);
        if (layout)
            layout->setPositionPercent(Vec2(float(value[0].GetDouble()), float(value[1].GetDouble())));
        return layout != nullptr;
    }

    // Two numbers a float holds (a larger one has no float value at all).
    static bool isPoint(const Value& value) {
        return value.IsArray() && value.Size() == 2 && isCoordinate(value[0]) && isCoordinate(value[1]);
    }

    static bool isCoordinate(const Value& value) {
        // A value such as 1e39, beyond the largest float, is refused before the float casts in
        // applyFields.
        return value.IsNumber() && std::fabs(value.GetDouble()) <= std::numeric_limits<float>::max();
    }

    // The nodes made before a fault are autoreleased and go with the pool.
    bool addChildren(Node* node, const Value& description, const std::string& path, int depth) {
        const Value* children = json::member(description, "children");
        if (!children)
            return true;
        if (!children->IsArray())
            return fault(path + ".children", "expected an array of node objects"), false;
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            // Each child goes one level deeper, and its path extends its parent's path, as in
            // root.children[0].children[2].
            Node* child = read((*children)[i], path + ".children[" + std::to_string(i) + "]", depth + 1);
            if (!child)
                return false;
            // The load callback may have put the node somewhere itself.
            if (child->getParent())
                return fault(path + ".children[" + std::to_string(i) + "]", "the node got a parent while it loaded"),
                       false;
            // Children are added in array order. A failed child stops the loop, so the parent is
            // not returned even though its earlier siblings were added.
            node->addChild(child);
        }
        return true;
    }

    std::string _source;
    // A reference to the caller's callback, which outlives the reader because the reader lives
    // only inside createNode.
    const CSLoader::ccNodeLoadCallback& _callback;
};

} // namespace

Node* CSLoader::createNode(const std::string& filename) {
    // nullptr becomes an empty callback, and read skips calling it.
    return createNode(filename, nullptr);
}

Node* CSLoader::createNode(const std::string& filename, const ccNodeLoadCallback& callback) {
    rapidjson::Document document;
    if (!readSceneFile(filename, kReader, document))
        return nullptr;
    NodeReader reader(filename, callback);
    const Value* root = json::member(document, "root");
    // A document without "root" is logged at the place root.
    if (!root)
        return reader.fault("root", "missing (the top node)");
    return reader.read(*root, "root", 0);
}

Node* CSLoader::createNodeWithFlatBuffersForSimulator(const std::string& filename) {
    return createNode(filename, nullptr);
}

cocostudio::timeline::ActionTimeline* CSLoader::createTimeline(const std::string& filename) {
    return cocostudio::timeline::ActionTimelineCache::getInstance()->createAction(filename);
}

} // namespace cocos2d
