#pragma once

#include "engine/base/Macros.h"
#include "engine/base/Ref.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/base/data/Vector.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <functional>
#include <string>

namespace cocos2d {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class PhysicsBody;
class Renderer;
class Scene;
class Scheduler;

// A scene-tree element: children ordered by local z-order (then order of adding), a transform
// from position/anchor/scale/rotation, life cycle (enter/exit/cleanup, also told to the script
// engine), and its own scheduled callbacks and actions.
class Node : public Ref {
public:
    static const int INVALID_TAG = -1;
    // Flags handed down a visit: what changed since the previous visit.
    static const uint32_t FLAGS_TRANSFORM_DIRTY = 1u << 0;
    static const uint32_t FLAGS_CONTENT_SIZE_DIRTY = 1u << 1;
    static const uint32_t FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY;
    // The most nodes on a path from a root down, far above any real scene. Every walk of a tree
    // (enter, exit, cleanup, visit, a destructor releasing its children) recurses once per
    // level, so addChild refuses (and logs) a child that would make its tree deeper.
    static const int MAX_TREE_DEPTH;

    static Node* create();

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByTag(int tag) const {
        return static_cast<T>(getChildByTag(tag));
    }
    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual ssize_t getChildrenCount() const { return _children.size(); }
    // Calls callback for each node matching the name (a regular expression per path element;
    // "//" at the start searches all descendants, ".." goes to the parent) until it returns true.
    // A name that is not a valid pattern (ChildNamePath) is logged and matches nothing.
    virtual void enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const;

    virtual void setParent(Node* parent) { _parent = parent; }
    Node* getParent() const { return _parent; }

    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts the children by local z-order, then order of adding (done lazily before a visit).
    virtual void sortAllChildren();

    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float globalZOrder) { _globalZOrder = globalZOrder; }
    float getGlobalZOrder() const { return _globalZOrder; }
    unsigned int getOrderOfArrival() const { return _orderOfArrival; }

    virtual void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    virtual void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }
    // Retained.
    void setUserObject(Ref* userObject);
    Ref* getUserObject() const { return _userObject; }

    // --- geometry (points) ---
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    virtual const Vec2& getPosition() const { return _position; }
    virtual void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(x, _position.y); }
    void setPositionY(float y) { setPosition(_position.x, y); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // The position with its depth (0 unless set: what 3D nodes use).
    virtual void setPosition3D(const Vec3& position);
    Vec3 getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& contentSize);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    // The rotation in 3D; a quaternion that is not of unit length is normalised (the zero one
    // leaves the rotation as it was). The 2D rotation becomes the quaternion's turn about z.
    virtual void setRotationQuat(const Quaternion& rotation);
    const Quaternion& getRotationQuat() const { return _rotationQuat; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // With cascading on, children show their own opacity scaled by this node's.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacityEnabled = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    // Tint, multiplied into what the node draws; with cascading on, children show their own colour
    // multiplied by this node's.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setCascadeColorEnabled(bool enabled) { _cascadeColorEnabled = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    void setAdditionalTransform(const Mat4& additionalTransform);

    const Mat4& getNodeToParentTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- life cycle ---
    // Where a node stands: off the stage; entering (on the stage while its children enter); or
    // running (entered, its children too).
    enum class Stage : uint8_t { Off, Entering, Running };

    // Script handlers of these events may change the tree while it is telling them: each step
    // checks again that it is still due (the node is on the same turn on or off the stage, the
    // child is still this node's) and never undoes what a handler did; a node that a handler
    // takes off the stage or gives a new parent is left where the handler put it. So each node
    // hears "enter" at most once each time it enters and "exit" once each time it leaves.
    //
    // Children enter first; then this node runs, resumes and the script hears "enter". While the
    // children enter the node is on the stage but not running yet: a node that a child's handler
    // adds enters at once. Nothing happens when it is on the stage already. A node that left
    // without hearing "exit" (a handler put it back while its children were exiting) hears it
    // first. A Lua error that ends the children's entering leaves the node running, resumed, and
    // the children that had not entered yet off the stage.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // This node pauses and leaves the stage, children exit; then the script hears "exit".
    // Nothing happens when it is off the stage.
    virtual void onExit();
    // Stops actions and callbacks; the script hears "cleanup" before the children do. The
    // children are left alone once a handler has given this node a new parent.
    virtual void cleanup();
    // On the stage, entering or running: what the tree's own steps go by (whether a child it
    // takes enters, whether a child it gives up exits, which children an event reaches).
    bool isOnStage() const { return _stage != Stage::Off; }
    // Entered, children included: what scripts see, and whether the node takes part in its
    // scene (callbacks, actions and listeners unpaused, physics body in the scene's world).
    bool isRunning() const { return _stage == Stage::Running; }
    ScriptKind getScriptType() const { return _scriptType; }

    // --- drawing ---
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {}

    // --- scheduling (through the director's scheduler; paused while not running) ---
    virtual void update(float delta);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    // Per-frame script handler: each update sends a Schedule event with the handler id.
    void scheduleUpdateWithPriorityLua(int handler, int priority);
    void unscheduleUpdate();
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Resumes/pauses this node's callbacks, actions and scene-graph listeners.
    virtual void resume();
    virtual void pause();

    virtual void setScheduler(Scheduler* scheduler);
    Scheduler* getScheduler() const { return _scheduler; }

    // --- components ---
    // Keeps (retains) the component under its name and becomes its owner; false, changing
    // nothing, when the name is taken or the component has an owner.
    bool addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    bool removeComponent(const std::string& name);

    // --- actions ---
    virtual void setActionManager(ActionManager* actionManager);
    ActionManager* getActionManager() const { return _actionManager; }
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;

    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // --- physics ---
    // Retained (null takes it off). While this node runs in a physics scene the body is in the
    // scene's world, and each step moves the node to its body. A body belongs to one node.
    virtual void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }
    // Takes the body out of its world; it stays this node's, and enters a world again when the
    // node next enters a physics scene.
    void removeFromPhysicsWorld();
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;

    virtual bool init();

protected:
    Node();
    ~Node() override;

    // False (logged) when `child` is this node's ancestor or would make the tree too deep.
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int z);
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    // Tells the child it leaves (exit, cleanup), then takes it out of the list, unless a
    // handler meanwhile did so or gave it a new parent.
    void detachChild(Node* child, bool doCleanup);
    void unlinkChild(Node* child);
    // `child` has just left this node (it is still alive). A node that keeps some of its children
    // as parts, without counting them, forgets here the one that left: it answers null for that
    // part and draws or selects nothing in its place. Must not call into a script.
    virtual void childRemoved(Node* child) {}
    // This node has just started running (resumed, its body in the world) or left the stage
    // (paused), as isRunning() tells: on every arrival, whether its children's entering ended or
    // a Lua error unwound it, and on every departure, before any handler hears of it. What a
    // subclass keeps in step with isRunning() (listeners outside the scene graph, a body in
    // another world, a step of its own) follows it here: code after Node::onEnter or
    // Node::onExit returns is skipped by an unwinding error. Must not call into a script.
    virtual void runningChanged() {}
    // Enters or exits a newly added child so that it is on the stage exactly when this node is.
    void matchRunning(Node* child);
    // Calls `event` on each child that is still this node's and is on the stage or not as
    // `childrenOnStage` says, while this node stays on its turn; false when a handler took it
    // off the stage or put it back on meanwhile. A child whose removal is under way is not
    // entered: it would leave the tree running.
    bool tellChildren(void (Node::*event)(), bool childrenOnStage);
    // Tells the "exit" this node owes; false when the handler moved it, took its parent off the
    // stage or put it on the stage itself, so that entering is no longer due.
    bool tellUntoldExit();
    void sendNodeEvent(int action);
    void markTransformDirty();
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);

    Node* _parent = nullptr;
    Vector<Node*> _children;
    bool _reorderChildDirty = false;
    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    unsigned int _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
    Vector<Component*> _components;

    Vec2 _position;
    float _positionZ = 0.0f;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    Quaternion _rotationQuat;
    bool _visible = true;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    bool _cascadeOpacityEnabled = false;
    Color3B _realColor = Color3B(255, 255, 255);
    Color3B _displayedColor = Color3B(255, 255, 255);
    bool _cascadeColorEnabled = false;
    Mat4 _additionalTransform;
    bool _useAdditionalTransform = false;
    mutable Mat4 _transform;
    mutable bool _transformDirty = true;
    // Told to the next visit through the flags.
    bool _transformUpdated = true;
    bool _contentSizeDirty = true;

    class StageTurn;
    Stage _stage = Stage::Off;
    // Counts the node's turns on and off the stage: an enter or exit that sees it change knows
    // that a handler took the node off or put it back meanwhile, and that turn told the rest.
    unsigned int _stageTurns = 0;
    // Off the stage without having heard "exit": a handler put it back on while its children
    // were exiting, or a Lua error ended their exit.
    bool _exitUntold = false;
    // Counts the parents this node was given: a step that sees it change knows that a handler
    // moved the node and leaves it be.
    unsigned int _adoptions = 0;
    // A removal from the parent is telling the node so: a handler removing it again only takes
    // it out of the list, and that removal goes on to tell the rest.
    bool _leaving = false;
    bool _isTransitionFinished = false;
    ScriptKind _scriptType = ScriptKind::None;
    int _updateScriptHandler = 0;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    PhysicsBody* _physicsBody = nullptr;

private:
    void addPhysicsBodyToWorld();

    CC_DISALLOW_COPY_AND_ASSIGN(Node);
};

} // namespace cocos2d
