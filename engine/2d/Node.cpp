/*
 * Implements the scene-graph node: a tree of children ordered by local z and arrival, geometry
 * cached as a node-to-parent matrix, opacity and color cascaded down the tree, and a stage life
 * cycle in which onEnter, onExit and cleanup run down the tree. Scheduling, actions and event
 * listeners are forwarded to the director's scheduler, action manager and dispatcher, which each
 * node retains for its lifetime. Handlers may change the tree during any callback, so two counters
 * guard every walk: _adoptions grows each time a node gets a parent, and _stageTurns grows each
 * time it starts onto or off the stage. A walk records these counters before a callback and stops
 * or skips the node when they differ afterwards. Adding a child inserts it, links the parent and
 * then enters or exits it to match the parent; removing one runs exit-transition, exit and
 * cleanup, then unlinks it.
 */
#include "engine/2d/Node.h"

#include "engine/2d/Action.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/ChildNamePath.h"
#include "engine/2d/Component.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Retained.h"
#include "engine/base/Scheduler.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/MathBase.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace cocos2d {

namespace {

// Shared by every node and incremented on each add and reorder, so nodes with equal z keep a fixed
// order; a larger value means added or reordered later.
unsigned int globalOrderOfArrival = 0;

// Zero stands for no handler; with no script engine installed the handler is left alone.
void releaseScriptHandler(int handler) {
    if (!handler)
        return;
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
        engine->releaseHandler(handler);
}

// The number of nodes on the longest path down from `node`; the walk stops once it is past `limit`.
int heightUpTo(const Node* node, int limit) {
    // Uses an explicit stack rather than recursion, so a very deep subtree cannot overflow the
    // call stack.
    int height = 0;
    std::vector<std::pair<const Node*, int>> pending{{node, 1}};
    // Depths grow by one per level, so the result is at most limit + 1: a chain of 300 nodes with
    // limit 256 stops at 257.
    while (!pending.empty() && height <= limit) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        height = std::max(height, depth);
        for (const Node* child : current->getChildren())
            pending.emplace_back(child, depth + 1);
    }
    return height;
}

} // namespace

// Counted in nodes on the path from the root through the deepest node of an added subtree.
const int Node::MAX_TREE_DEPTH = 256;

Node* Node::create() {
    // A failed init deletes the node outright, because it has not been handed to the autorelease
    // pool yet.
    Node* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node() {
    // Each service is retained here and released in the destructor, so it outlives every node that
    // uses it.
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _scheduler->retain();
    _actionManager = director->getActionManager();
    _actionManager->retain();
    _eventDispatcher = director->getEventDispatcher();
    _eventDispatcher->retain();
    // The script kind decides later whether sendNodeEvent forwards anything to scripts.
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
        _scriptType = engine->getScriptKind();
}

Node::~Node() {
    CCASSERT(!isOnStage(), "a node is destroyed while on the stage");
    releaseScriptHandler(_updateScriptHandler);
    CC_SAFE_RELEASE_NULL(_userObject);
    for (Component* component : _components)
        component->setOwner(nullptr);
    if (_physicsBody) {
        _physicsBody->setNode(nullptr);
        _physicsBody->release();
    }
    // Children only lose their parent link here; they get no exit or cleanup calls, since the node
    // is expected to be off the stage already.
    for (Node* child : _children)
        child->_parent = nullptr;
    _children.clear();
    // Drops everything still registered for this node so that no service calls back into a
    // destroyed object.
    _actionManager->removeAllActionsFromTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
    _eventDispatcher->release();
    _actionManager->release();
    _scheduler->release();
}

bool Node::init() {
    return true;
}

// --- tree ---

void Node::addChild(Node* child) {
    // Keeps the child's own z order and name; its tag is left as it is.
    addChild(child, child ? child->_localZOrder : 0, child ? child->_name : std::string());
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->_name : std::string());
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Only the tag is set; the child's name is left unchanged.
    addChildHelper(child, localZOrder, tag, std::string(), true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    // Only the name is set; INVALID_TAG is passed but never used when setTag is false.
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    CCASSERT(child, "the child must not be null");
    if (!child)
        return;
    CCASSERT(!child->_parent, "the child has a parent already");
    CCASSERT(child != this, "a node cannot be its own child");
    // Any refusal returns before the first change, so the tree is left exactly as it was.
    if (child->_parent || child == this || !canAdopt(child))
        return;
    insertChild(child, localZOrder);
    if (setTag)
        child->setTag(tag);
    else
        child->setName(name);
    child->setParent(this);
    // Inserts before linking the parent and only then enters the child, so its handlers already
    // find it in the list.
    child->_orderOfArrival = ++globalOrderOfArrival;
    // Counting the adoption lets callers that recorded the old count see that a handler has moved
    // the child.
    ++child->_adoptions;
    // A child re-added by a handler during its own removal is no longer leaving, so that removal
    // stops at its next step.
    child->_leaving = false;
    if (_cascadeOpacityEnabled)
        child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled)
        child->updateDisplayedColor(_displayedColor);
    // Covers both directions: a parent on the stage makes the child enter, and a parent off the
    // stage makes a child that is still on the stage exit.
    if (isOnStage() != child->isOnStage())
        matchRunning(child);
}

void Node::matchRunning(Node* child) {
    // The enter handlers may remove this node or the child, or move the child elsewhere.
    const Retained<Node> keepThis(this);
    const Retained<Node> keepChild(child);
    const unsigned int adoption = child->_adoptions;
    if (!isOnStage()) {
        // A node on the stage without a parent (one a handler took out while it was leaving) stops
        // running in a tree that does not run.
        child->onExit();
        return;
    }
    child->onEnter();
    // The transition-finished call is skipped if a handler moved the child during onEnter, or if
    // this node's own transition has not finished.
    if (child->_adoptions == adoption && _isTransitionFinished)
        child->onEnterTransitionDidFinish();
}

bool Node::canAdopt(const Node* child) const {
    // After the loop, depth is the number of nodes from the root down to this node: with root, a
    // and this node it is 3, so a child subtree 254 nodes high gives 257 and is refused.
    int depth = 0;
    for (const Node* node = this; node; node = node->_parent, ++depth) {
        // Also catches the child being this node or any of its ancestors, which would make a
        // cycle.
        if (node == child) {
            log("Node::addChild: a node cannot be added below itself");
            return false;
        }
    }
    if (depth + heightUpTo(child, MAX_TREE_DEPTH) > MAX_TREE_DEPTH) {
        log("Node::addChild: the tree would be more than %d nodes deep; the child is not added", MAX_TREE_DEPTH);
        return false;
    }
    return true;
}

void Node::insertChild(Node* child, int z) {
    // Appends only; the z order takes effect when sortAllChildren runs on the next visit.
    _reorderChildDirty = true;
    _children.pushBack(child);
    child->_localZOrder = z;
}

Node* Node::getChildByTag(int tag) const {
    // Returns the first match in the list's current order, which may not be sorted yet.
    for (Node* child : _children)
        if (child->_tag == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // An empty name never matches, even a child that has no name.
    if (name.empty())
        return nullptr;
    for (Node* child : _children)
        if (child->_name == name)
            return child;
    return nullptr;
}

void Node::enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const {
    if (name.empty() || !callback)
        return;
    const ChildNamePath path(name);
    // ChildNamePath parses the pattern once; a pattern that does not parse is logged and nothing
    // is enumerated.
    if (!path.error().empty()) {
        log("Node::enumerateChildren: the name is not a valid name pattern (%s)", path.error().c_str());
        return;
    }
    path.enumerate(const_cast<Node*>(this), callback);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent)
        _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child)
        return;
    // Only direct children are removed; any other node is ignored.
    if (_children.contains(child))
        detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The exit handlers may change the list, remove this node or add children: the children as
    // they were are removed, each unless a handler has removed it or moved it meanwhile.
    const Retained<Node> keepThis(this);
    // Works on a copy of the list and on adoption counts recorded up front. A child that a handler
    // removed or moved elsewhere is skipped, and a child added during the loop stays.
    const Vector<Node*> children = _children;
    std::vector<unsigned int> adoptions;
    for (Node* child : children)
        adoptions.push_back(child->_adoptions);
    for (ssize_t i = 0; i < children.size(); ++i) {
        Node* child = children.at(i);
        if (child->_parent == this && child->_adoptions == adoptions[static_cast<size_t>(i)])
            detachChild(child, cleanup);
    }
}

void Node::detachChild(Node* child, bool doCleanup) {
    // Happens when a handler removes the child again during its own removal: it is unlinked at
    // once, without a second round of exit calls.
    if (child->_leaving) {
        unlinkChild(child);
        return;
    }
    const Retained<Node> keepThis(this);
    const Retained<Node> keepChild(child);
    // The child leaves until its removal ends, however it ends: a Lua error that unwinds it leaves
    // the child where it stands, to be removed in full next time. A handler that gave the child a
    // new parent ended the removal.
    struct Leaving {
        Node* const child;
        const unsigned int adoption;
        bool still() const { return child->_adoptions == adoption; }
        ~Leaving() {
            if (still())
                child->_leaving = false;
        }
    } leaving{child, child->_adoptions};
    child->_leaving = true;
    // The order is exit-transition, exit, cleanup, unlink; each step after the first runs only
    // while the child still belongs to this removal.
    if (child->isOnStage())
        child->onExitTransitionDidStart();
    if (leaving.still() && child->isOnStage())
        child->onExit();
    if (leaving.still() && doCleanup)
        child->cleanup();
    // A nested removal may already have unlinked the child, in which case nothing is left to do.
    if (leaving.still() && child->_parent == this)
        unlinkChild(child);
}

void Node::unlinkChild(Node* child) {
    // Keeps the child alive across the erase and the childRemoved hook.
    const Retained<Node> keepChild(child);
    child->setParent(nullptr);
    const ssize_t index = _children.getIndex(child);
    // getIndex gives -1 when the child is no longer in the list, and the erase is then skipped.
    if (index != -1)
        _children.erase(index);
    childRemoved(child);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this)
        return;
    _reorderChildDirty = true;
    // A new arrival number puts the child last among equal z. With A (z 0, arrival 5) and B (z 0,
    // arrival 6), reordering A to z 0 gives it arrival 7, and the order becomes B, A.
    child->_orderOfArrival = ++globalOrderOfArrival;
    child->_localZOrder = localZOrder;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty)
        return;
    // std::sort is not stable, but arrival numbers break every tie, so the resulting order is
    // fixed.
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder < b->_localZOrder ||
               (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
    });
    _reorderChildDirty = false;
}

void Node::setLocalZOrder(int localZOrder) {
    if (localZOrder == _localZOrder)
        return;
    // Goes through the parent so that the dirty flag and a new arrival number are set as well.
    if (_parent)
        _parent->reorderChild(this, localZOrder);
    else
        _localZOrder = localZOrder;
}

void Node::setUserObject(Ref* userObject) {
    // Retains the new object before releasing the old one, so passing the current object again
    // does not free it.
    CC_SAFE_RETAIN(userObject);
    CC_SAFE_RELEASE(_userObject);
    _userObject = userObject;
}

// --- components ---

bool Node::addComponent(Component* component) {
    // Refuses null, a component already owned by any node (this one included), and a name already
    // used here, so names stay unique per node.
    if (!component || component->getOwner() || getComponent(component->getName()))
        return false;
    component->setOwner(this);
    _components.pushBack(component);
    return true;
}

Component* Node::getComponent(const std::string& name) const {
    for (Component* component : _components)
        if (component->getName() == name)
            return component;
    return nullptr;
}

bool Node::removeComponent(const std::string& name) {
    Component* component = getComponent(name);
    if (!component)
        return false;
    component->setOwner(nullptr);
    _components.eraseObject(component);
    return true;
}

// --- geometry ---

void Node::markTransformDirty() {
    // _transformDirty makes getNodeToParentTransform rebuild its matrix; _transformUpdated makes
    // the next visit mark the whole subtree dirty.
    _transformDirty = true;
    _transformUpdated = true;
}

void Node::setPosition(const Vec2& position) {
    setPosition(position.x, position.y);
}

void Node::setPosition(float x, float y) {
    if (_position.x == x && _position.y == y)
        return;
    _position.set(x, y);
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& position) {
    setPosition(position.x, position.y);
    // The xy part and z are compared separately, so a change in z alone still marks the transform
    // dirty.
    if (_positionZ == position.z)
        return;
    _positionZ = position.z;
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const {
    if (x)
        *x = _position.x;
    if (y)
        *y = _position.y;
}

void Node::setAnchorPoint(const Vec2& anchorPoint) {
    if (anchorPoint == _anchorPoint)
        return;
    _anchorPoint = anchorPoint;
    // The anchor is a fraction of the content size: size 100×50 with anchor (0.5, 0.5) gives (50,
    // 25) in points.
    _anchorPointInPoints.set(_contentSize.width * anchorPoint.x, _contentSize.height * anchorPoint.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& contentSize) {
    if (contentSize == _contentSize)
        return;
    _contentSize = contentSize;
    // Keeps the anchor at the same fraction of the new size.
    _anchorPointInPoints.set(contentSize.width * _anchorPoint.x, contentSize.height * _anchorPoint.y);
    markTransformDirty();
    _contentSizeDirty = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition)
        return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    // Unlike position, there is no equality check here: every call marks the transform dirty.
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, _scaleY);
}

void Node::setScaleY(float scaleY) {
    setScale(_scaleX, scaleY);
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    // Degrees count clockwise, so the quaternion turns about z by -degrees: 90 gives a half angle
    // of -π/4 and (0, 0, -0.707, 0.707).
    const float half = MATH_DEG_TO_RAD(-degrees) * 0.5f;
    _rotationQuat = Quaternion(0.0f, 0.0f, std::sin(half), std::cos(half));
    markTransformDirty();
}

void Node::setRotationQuat(const Quaternion& rotation) {
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    // A zero, infinite or NaN length cannot be normalised, so the call is ignored.
    if (!std::isfinite(length) || length <= 0.0f)
        return;
    const Quaternion q(rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length);
    _rotationQuat = q;
    // The turn about z (counter-clockwise in radians), as clockwise degrees.
    const float turn = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    _rotation = -MATH_RAD_TO_DEG(turn);
    markTransformDirty();
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    // With no parent, or a parent that does not cascade, the node shows its own opacity unchanged
    // (multiplied by 255).
    const bool inherit = _parent && _parent->isCascadeOpacityEnabled();
    updateDisplayedOpacity(inherit ? _parent->getDisplayedOpacity() : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // A product of two 8-bit values fits in an int: 128 from the node and 200 from the parent give
    // 25600 / 255, which is 100.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (!_cascadeOpacityEnabled)
        return;
    for (Node* child : _children)
        child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    const bool inherit = _parent && _parent->isCascadeColorEnabled();
    updateDisplayedColor(inherit ? _parent->getDisplayedColor() : Color3B(255, 255, 255));
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled like opacity: 255 × 128 / 255 gives 128.
    _displayedColor = Color3B(static_cast<unsigned char>(_realColor.r * parentColor.r / 255),
                              static_cast<unsigned char>(_realColor.g * parentColor.g / 255),
                              static_cast<unsigned char>(_realColor.b * parentColor.b / 255));
    if (!_cascadeColorEnabled)
        return;
    for (Node* child : _children)
        child->updateDisplayedColor(_displayedColor);
}

void Node::setAdditionalTransform(const Mat4& additionalTransform) {
    _additionalTransform = additionalTransform;
    _useAdditionalTransform = true;
    markTransformDirty();
}

const Mat4& Node::getNodeToParentTransform() const {
    // The matrix is cached and rebuilt only after markTransformDirty.
    if (!_transformDirty)
        return _transform;
    // position * rotation (clockwise) * scale * (-anchor), so the anchor sits on the position.
    Vec2 origin = _position;
    if (_ignoreAnchorPointForPosition)
        origin += _anchorPointInPoints;
    Mat4 transform;
    // Position (10, 20) with anchor (50, 25) in points maps the local point (50, 25) to (10, 20)
    // and the point (0, 0) to (-40, -5).
    Mat4::createTranslation(origin.x, origin.y, _positionZ, &transform);
    // A turn about z alone keeps the exact 2D path; a tilt out of the plane takes the quaternion.
    if (_rotationQuat.x != 0.0f || _rotationQuat.y != 0.0f)
        transform.rotate(_rotationQuat);
    else if (_rotation != 0.0f)
        transform.rotateZ(-_rotation * static_cast<float>(M_PI) / 180.0f);
    // Scale comes after rotation in the product, so it acts along the node's own axes.
    if (_scaleX != 1.0f || _scaleY != 1.0f)
        transform.scale(_scaleX, _scaleY, 1.0f);
    if (!_anchorPointInPoints.isZero())
        transform.translate(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0.0f);
    if (_useAdditionalTransform)
        transform.multiply(_additionalTransform);
    _transform = transform;
    _transformDirty = false;
    return _transform;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 transform = getNodeToParentTransform();
    // Parent matrices go on the left, walking up to the root; nothing is cached, so each call
    // costs one matrix product per ancestor.
    for (const Node* p = _parent; p; p = p->_parent)
        transform = p->getNodeToParentTransform() * transform;
    return transform;
}

Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().getInversed();
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's space: the axis-aligned box around the transformed content
    // rectangle.
    return RectApplyTransform(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height), getNodeToParentTransform());
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return PointApplyTransform(worldPoint, getWorldToNodeTransform());
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return PointApplyTransform(nodePoint, getNodeToWorldTransform());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // These AR variants measure node-space points from the anchor rather than from the lower-left
    // corner.
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

// --- life cycle ---

// One turn of a node onto or off the stage. A turn onto it ends with the node running however it
// ends: a Lua error that unwinds through the children's entering leaves the node running and
// resumed under the parent that holds it, never half-way in.
class Node::StageTurn {
public:
    // Counting a new turn makes any outer turn on the same node stale, so that turn does nothing
    // more.
    StageTurn(Node& node, Stage stage) : _node(node), _turn(++node._stageTurns) { node._stage = stage; }
    ~StageTurn() {
        // Acts only while unwinding from inside onEnter: after a normal arrival, after an onExit
        // or after a nested turn there is nothing to do.
        if (!current() || _node._stage != Stage::Entering)
            return;
        try {
            arrive();
        } catch (...) {
            // Out of memory while unwinding: the node runs with what it could not resume paused.
            _node._stage = Stage::Running;
        }
    }
    StageTurn(const StageTurn&) = delete;
    StageTurn& operator=(const StageTurn&) = delete;

    // No handler has taken the node off the stage or put it back on since the turn began.
    bool current() const { return _node._stageTurns == _turn; }
    // Running: its callbacks resumed, its body in its scene's world, its subclass told.
    void arrive() {
        _node._stage = Stage::Running;
        _node.resume();
        _node.addPhysicsBodyToWorld();
        _node.runningChanged();
    }

private:
    Node& _node;
    const unsigned int _turn;
};

// Works on a copy of the list. It skips children moved elsewhere, children already in the target
// state, and, when entering, children that are being removed. It stops as soon as a handler has
// started a new turn for this node, and returns whether this node's turn is still current.
bool Node::tellChildren(void (Node::*event)(), bool childrenOnStage) {
    const unsigned int turn = _stageTurns;
    const bool entering = !childrenOnStage;
    const Vector<Node*> children = _children;
    for (Node* child : children) {
        if (_stageTurns != turn)
            return false;
        if (child->_parent == this && child->isOnStage() == childrenOnStage && !(entering && child->_leaving))
            (child->*event)();
    }
    return _stageTurns == turn;
}

void Node::sendNodeEvent(int action) {
    // Only nodes created while a script engine was installed forward events to scripts.
    if (_scriptType != ScriptKind::None)
        ScriptEngineManager::sendNodeEventToScript(this, action);
}

// The script exit event waits until the children have exited. A node that re-enters before it has
// been sent gets it first, at the start of onEnter.
bool Node::tellUntoldExit() {
    if (!_exitUntold)
        return true;
    const Retained<Node> keepThis(this);
    const unsigned int turn = _stageTurns;
    const unsigned int adoption = _adoptions;
    Node* const parent = _parent;
    _exitUntold = false;
    sendNodeEvent(kNodeOnExit);
    // True only if the handler left the node on the same turn, under the same parent, with that
    // parent (if any) still on the stage; onEnter stops otherwise.
    return _stageTurns == turn && _adoptions == adoption && _parent == parent && (!parent || parent->isOnStage());
}

void Node::onEnter() {
    if (isOnStage() || !tellUntoldExit())
        return;
    // Cleared before the children enter; onEnterTransitionDidFinish sets it again later, so
    // matchRunning holds back that call until then.
    _isTransitionFinished = false;
    // On the stage before the children enter, so that a node their handlers add enters at once;
    // running only once they have entered.
    StageTurn turn(*this, Stage::Entering);
    if (!tellChildren(&Node::onEnter, false))
        return;
    // Resumes callbacks, adds the physics body to the world and tells the subclass, only once
    // every child has entered.
    turn.arrive();
    sendNodeEvent(kNodeOnEnter);
}

void Node::onEnterTransitionDidFinish() {
    if (!isOnStage())
        return;
    _isTransitionFinished = true;
    if (tellChildren(&Node::onEnterTransitionDidFinish, true))
        sendNodeEvent(kNodeOnEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart() {
    if (isOnStage() && tellChildren(&Node::onExitTransitionDidStart, true))
        sendNodeEvent(kNodeOnExitTransitionDidStart);
}

void Node::onExit() {
    if (!isOnStage())
        return;
    const StageTurn turn(*this, Stage::Off);
    // Pauses before anything else, so no scheduled callback or action runs during the exit
    // handlers.
    pause();
    runningChanged();
    // Marks the script exit event as owed until the children have exited, or until the node
    // re-enters.
    _exitUntold = true;
    if (_physicsBody) {
        // Taking the body out ends its contacts; a handler that puts this node back on the
        // stage ends its exit.
        _physicsBody->removeFromWorld();
        if (!turn.current())
            return;
    }
    // A handler that put this node back on the stage had it hear "exit" first.
    if (tellChildren(&Node::onExit, true))
        tellUntoldExit();
}

void Node::cleanup() {
    // A handler that gives this node a new parent ends the walk, so the new tree's children are
    // left alone.
    const unsigned int adoption = _adoptions;
    stopAllActions();
    unscheduleAllCallbacks();
    sendNodeEvent(kNodeOnCleanup);
    const Vector<Node*> children = _children;
    for (Node* child : children) {
        if (_adoptions != adoption)
            return;
        if (child->_parent == this)
            child->cleanup();
    }
}

// --- drawing ---

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A hidden node skips its whole subtree, and its dirty flags stay set until it is next visited
    // while visible.
    if (!_visible)
        return;
    uint32_t flags = parentFlags;
    if (_transformUpdated)
        flags |= FLAGS_TRANSFORM_DIRTY;
    if (_contentSizeDirty)
        flags |= FLAGS_CONTENT_SIZE_DIRTY;
    // Cleared before the children are visited, because the flag passed down already marks their
    // transforms dirty.
    _transformUpdated = false;
    _contentSizeDirty = false;
    const Mat4 modelView = parentTransform * getNodeToParentTransform();

    sortAllChildren();
    // Children below z 0 are drawn before this node, the others after it.
    ssize_t i = 0;
    for (; i < _children.size() && _children.at(i)->_localZOrder < 0; ++i)
        _children.at(i)->visit(renderer, modelView, flags);
    draw(renderer, modelView, flags);
    for (; i < _children.size(); ++i)
        _children.at(i)->visit(renderer, modelView, flags);
}

// --- scheduling ---

void Node::update(float delta) {
    // Does nothing unless a script handler has been set through scheduleUpdateWithPriorityLua.
    if (!_updateScriptHandler)
        return;
    SchedulerScriptData data(_updateScriptHandler, delta, this);
    ScriptEvent event(ScriptEventKind::Schedule, &data);
    ScriptEngineManager::sendEventToScript(event);
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // Scheduled paused while the node is not running; resume on arrival starts it.
    _scheduler->scheduleUpdate(this, priority, !isRunning());
}

void Node::scheduleUpdateWithPriorityLua(int handler, int priority) {
    // Releases any handler set before, so only one script handler is held at a time.
    unscheduleUpdate();
    _updateScriptHandler = handler;
    _scheduler->scheduleUpdate(this, priority, !isRunning());
}

void Node::unscheduleUpdate() {
    _scheduler->unscheduleUpdate(this);
    releaseScriptHandler(_updateScriptHandler);
    _updateScriptHandler = 0;
}

// Taking a body out of its world ends its contacts, and their handlers (which still see the node
// the body leaves) may set bodies again: the node carries its new body before that, a body that
// is leaving its node is only linked anew, and each link is read again after the removal.
void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == _physicsBody)
        return;
    const Retained<PhysicsBody> keepBody(body);
    Node* owner = body ? body->getNode() : nullptr;
    // A body held by another node is taken from it first. If a contact handler has already linked
    // the body to some node by then, that link is left as it is.
    if (owner && owner->_physicsBody == body) {
        owner->setPhysicsBody(nullptr);
        if (Node* taker = body->getNode()) {
            if (taker != this)
                log("Node::setPhysicsBody: a contact handler gave the body to another node meanwhile");
            return;
        }
    }
    PhysicsBody* old = _physicsBody;
    // The new body is linked before the old one leaves its world, so contact handlers see the new
    // body.
    _physicsBody = body;
    if (body) {
        body->retain();
        body->setNode(this);
    }
    if (old) {
        old->removeFromWorld();
        // The old body keeps its link if a handler linked it to another node, or put it back on
        // this one.
        if (old->getNode() == this && _physicsBody != old)
            old->setNode(nullptr);
        old->release();
    }
    // Added only if no handler has replaced the body meanwhile, and only while this node is
    // running.
    if (body && _physicsBody == body && isRunning())
        addPhysicsBodyToWorld();
}

void Node::removeFromPhysicsWorld() {
    if (_physicsBody)
        _physicsBody->removeFromWorld();
}

void Node::addPhysicsBodyToWorld() {
    // Nothing is added unless the root of the tree is a Scene that has a physics world.
    Scene* scene = _physicsBody ? getScene() : nullptr;
    if (PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr)
        world->addBody(_physicsBody);
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent)
        root = root->_parent;
    // Null when the root is not a Scene, for instance for a node that has no parent.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    _scheduler->schedule(callback, this, 0.0f, !isRunning(), key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    _scheduler->schedule(callback, this, interval, !isRunning(), key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    _scheduler->schedule(callback, this, interval, repeat, delay, !isRunning(), key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // A repeat count of 0 with a delay runs the callback once, after the delay.
    _scheduler->schedule(callback, this, 0.0f, 0, delay, !isRunning(), key);
}

void Node::unschedule(const std::string& key) {
    _scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return _scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    _scheduler->unscheduleAllForTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == _scheduler || !scheduler)
        return;
    // Callbacks stay with the old scheduler's target and are removed, not moved to the new one; a
    // null scheduler is ignored.
    unscheduleAllCallbacks();
    scheduler->retain();
    _scheduler->release();
    _scheduler = scheduler;
}

// --- actions ---

void Node::setActionManager(ActionManager* actionManager) {
    if (actionManager == _actionManager || !actionManager)
        return;
    // Running actions are stopped, not carried over to the new manager.
    stopAllActions();
    actionManager->retain();
    _actionManager->release();
    _actionManager = actionManager;
}

Action* Node::runAction(Action* action) {
    CCASSERT(action, "the action must not be null");
    if (!action)
        return nullptr;
    // Added paused while the node is not running, so actions start only when it arrives on the
    // stage.
    _actionManager->addAction(action, this, !isRunning());
    return action;
}

void Node::stopAllActions() {
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    _actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    return _actionManager->getActionByTag(tag, this);
}

ssize_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (dispatcher == _eventDispatcher || !dispatcher)
        return;
    // Listeners registered with the old dispatcher are removed and not registered again with the
    // new one.
    _eventDispatcher->removeEventListenersForTarget(this);
    dispatcher->retain();
    _eventDispatcher->release();
    _eventDispatcher = dispatcher;
}

} // namespace cocos2d
