#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <chipmunk/chipmunk.h>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsChipmunk.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsInput.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"

namespace cocos2d {

using namespace physics_chipmunk;

namespace {

const Vec2 defaultGravity(0.0f, -98.0f);
constexpr float longestStep = 1.0f / 60.0f;
constexpr int mostSteps = 8;

// Calls `each` on the items in order until it answers false; the shapes stay alive meanwhile
// (a callback may remove them from their bodies).
template <class Item, class Shape, class Each>
void callInOrder(const std::vector<Item>& items, Shape shapeOf, Each each) {
    for (const Item& item : items)
        shapeOf(item)->retain();
    for (const Item& item : items)
        if (!each(item))
            break;
    for (const Item& item : items)
        shapeOf(item)->release();
}

// The shapes a Chipmunk query found, each once, in the order they were made.
struct ShapeHits {
    std::vector<PhysicsShape*> shapes;

    void add(const cpShape* found) {
        PhysicsShape* shape = PhysicsShape::fromChipmunk(found);
        if (shape && std::find(shapes.begin(), shapes.end(), shape) == shapes.end())
            shapes.push_back(shape);
    }
    void sort() {
        std::sort(shapes.begin(), shapes.end(), [](PhysicsShape* a, PhysicsShape* b) { return a->_ID < b->_ID; });
    }
};

} // namespace

PhysicsWorld* PhysicsWorld::construct(Scene* scene) {
    auto* world = new PhysicsWorld(scene);
    if (world->_space)
        return world;
    delete world;
    return nullptr;
}

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene), _space(cpSpaceNew()) {
    if (!_space)
        return;
    cpSpaceSetUserData(_space, this);
    cpSpaceSetGravity(_space, toCp(defaultGravity));
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(_space);
    handler->beginFunc = onBegin;
    handler->preSolveFunc = onPreSolve;
    handler->postSolveFunc = onPostSolve;
    handler->separateFunc = onSeparate;
    handler->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (!_space)
        return;
    // Removing the shapes ends their contacts; nobody hears of it any more.
    _destroying = true;
    removeAllBodies();
    while (!_joints.empty())
        dropJoint(_joints.back(), true);
    for (PhysicsContact* contact : _contacts)
        contact->release();
    _contacts.clear();
    cpSpaceFree(_space);
}

bool PhysicsWorld::isLocked() const {
    return cpSpaceIsLocked(_space);
}

Vec2 PhysicsWorld::getGravity() const {
    return toVec2(cpSpaceGetGravity(_space));
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    if (physics_input::pointAcceptable(gravity, "PhysicsWorld::setGravity"))
        cpSpaceSetGravity(_space, toCp(gravity));
}

void PhysicsWorld::setSpeed(float speed) {
    if (physics_input::extentAcceptable(speed, "PhysicsWorld::setSpeed"))
        _speed = speed;
}

// --- changes, now or once the world is no longer busy ---

// Chipmunk runs its own post-step callbacks whenever its lock count drops to zero, also inside
// cpSpaceRemoveShape: a removal queued there would run inside the removal that queued it. The
// world keeps its own queue and count instead. A scene already being deleted (the world goes
// with it, and no handler hears of anything then) is not held.
PhysicsWorld::Operation::Operation(PhysicsWorld& world)
    : _world(world), _scene(world._scene && world._scene->getReferenceCount() > 0 ? world._scene : nullptr) {
    if (_scene)
        _scene->retain();
    ++_world._busy;
}

PhysicsWorld::Operation::~Operation() {
    if (_world._busy == 1)
        _world.applyQueued();
    --_world._busy;
    if (_scene)
        _scene->release();
}

void PhysicsWorld::whenUnlocked(std::function<void()> change) {
    if (_busy > 0) {
        _queued.push_back(std::move(change));
        return;
    }
    const Operation operation(*this);
    change();
}

// Still busy: what the handlers of these changes ask for is queued behind them. Each contact
// ends once, so this comes to an end.
void PhysicsWorld::applyQueued() {
    while (!_queued.empty()) {
        std::vector<std::function<void()>> changes;
        changes.swap(_queued);
        for (auto& change : changes)
            change();
    }
}

// --- bodies ---

// Whether a change is still due is decided when it is applied: an add and a removal queued for
// one body apply in the order they were asked for.
void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body)
        return;
    body->retain();
    whenUnlocked([this, body] {
        doAddBody(body);
        body->release();
    });
}

bool PhysicsWorld::carriedHere(const PhysicsBody* body) const {
    const Node* node = body->getNode();
    const Scene* scene = node && node->isRunning() ? node->getScene() : nullptr;
    return scene && scene->getPhysicsWorld() == this;
}

void PhysicsWorld::doAddBody(PhysicsBody* body) {
    // Queued, the add may have been overtaken: the body left its node, or the node the scene.
    if (body->getWorld() == this || !carriedHere(body))
        return;
    if (PhysicsWorld* other = body->getWorld()) {
        other->removeBody(body);
        if (body->getWorld()) {
            log("physics: PhysicsWorld::addBody: the body's other world is busy; it stays there");
            return;
        }
    }
    // A body enters where its node stands; from a node that stands nowhere, where it was.
    if (Node* node = body->getNode()) {
        Node* parent = node->getParent();
        const Vec2 position = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        if (physics_input::finite(position) && physics_input::finite(node->getRotation())) {
            cpBodySetPosition(body->getChipmunkBody(), toCp(position));
            cpBodySetAngle(body->getChipmunkBody(), -node->getRotation() * M_PI / 180.0);
        } else {
            log("physics: PhysicsWorld::addBody: the node's place or rotation is not a finite number");
        }
    }
    _bodies.pushBack(body);
    body->setWorld(this);
    cpSpaceAddBody(_space, body->getChipmunkBody());
    for (PhysicsShape* shape : body->getShapes())
        addShapes(shape);
}

void PhysicsWorld::addShapes(PhysicsShape* shape) {
    for (cpShape* each : shape->getChipmunkShapes())
        cpSpaceAddShape(_space, each);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body)
        return;
    body->retain();
    whenUnlocked([this, body] {
        doRemoveBody(body);
        body->release();
    });
}

void PhysicsWorld::doRemoveBody(PhysicsBody* body) {
    if (body->getWorld() != this)
        return;
    const std::vector<PhysicsJoint*> joints = body->getJoints();
    for (PhysicsJoint* joint : joints)
        if (joint->getWorld() == this)
            dropJoint(joint, true);
    for (PhysicsShape* shape : body->getShapes())
        for (cpShape* each : shape->getChipmunkShapes())
            if (cpSpaceContainsShape(_space, each))
                cpSpaceRemoveShape(_space, each);
    cpSpaceRemoveBody(_space, body->getChipmunkBody());
    body->setWorld(nullptr);
    // Last: the world's reference may be the body's only one.
    _bodies.eraseObject(body);
}

// Queued together: the handlers of the first removal see the others still coming.
void PhysicsWorld::removeAllBodies() {
    const Operation operation(*this);
    const Vector<PhysicsBody*> bodies = _bodies;
    for (PhysicsBody* body : bodies)
        removeBody(body);
}

PhysicsBody* PhysicsWorld::getBody(int tag) const {
    for (PhysicsBody* body : _bodies)
        if (body->getTag() == tag)
            return body;
    return nullptr;
}

void PhysicsWorld::reindexStatic(PhysicsBody* body) {
    body->retain();
    whenUnlocked([this, body] {
        if (body->getWorld() == this)
            cpSpaceReindexShapesForBody(_space, body->getChipmunkBody());
        body->release();
    });
}

// --- joints ---

void PhysicsWorld::addJoint(PhysicsJoint* joint) {
    if (!joint || joint->getWorld())
        return;
    joint->setWorld(this);
    _joints.push_back(joint);
    whenUnlocked([this, joint] { doAddJoint(joint); });
}

void PhysicsWorld::doAddJoint(PhysicsJoint* joint) {
    if (hasJoint(joint))
        placeJoint(joint);
}

bool PhysicsWorld::hasJoint(const PhysicsJoint* joint) const {
    return std::find(_joints.begin(), _joints.end(), joint) != _joints.end();
}

void PhysicsWorld::placeJoint(PhysicsJoint* joint) {
    cpConstraint* constraint = joint->getChipmunkConstraint();
    const bool placed = cpSpaceContainsConstraint(_space, constraint);
    if (joint->isSolvable() == placed)
        return;
    if (placed)
        cpSpaceRemoveConstraint(_space, constraint);
    else
        cpSpaceAddConstraint(_space, constraint);
}

void PhysicsWorld::removeJoint(PhysicsJoint* joint, bool destroy) {
    if (!joint || joint->getWorld() != this)
        return;
    // Queued, the joint may have gone with one of its bodies: it is looked up before it is used.
    whenUnlocked([this, joint, destroy] {
        if (hasJoint(joint))
            dropJoint(joint, destroy);
    });
}

void PhysicsWorld::dropJoint(PhysicsJoint* joint, bool destroy) {
    forgetJoint(joint);
    if (destroy)
        delete joint;
}

void PhysicsWorld::forgetJoint(PhysicsJoint* joint) {
    _joints.erase(std::remove(_joints.begin(), _joints.end(), joint), _joints.end());
    if (cpSpaceContainsConstraint(_space, joint->getChipmunkConstraint()))
        cpSpaceRemoveConstraint(_space, joint->getChipmunkConstraint());
    joint->setWorld(nullptr);
}

// --- queries ---

void PhysicsWorld::queryPoint(const PhysicsQueryPointCallbackFunc& func, const Vec2& point, void* data) {
    if (!func || !physics_input::pointAcceptable(point, "PhysicsWorld::queryPoint"))
        return;
    ShapeHits hits;
    cpSpacePointQuery(
        _space, toCp(point), 0.0, CP_SHAPE_FILTER_ALL,
        [](cpShape* shape, cpVect, cpFloat, cpVect, void* found) { static_cast<ShapeHits*>(found)->add(shape); },
        &hits);
    hits.sort();
    const Operation operation(*this);
    callInOrder(
        hits.shapes, [](PhysicsShape* shape) { return shape; },
        [&](PhysicsShape* shape) { return func(*this, *shape, data); });
}

void PhysicsWorld::queryRect(const PhysicsQueryRectCallbackFunc& func, const Rect& rect, void* data) {
    if (!func || !physics_input::pointAcceptable(rect.origin, "PhysicsWorld::queryRect") ||
        !physics_input::pointAcceptable(Vec2(rect.size.width, rect.size.height), "PhysicsWorld::queryRect"))
        return;
    const float x1 = rect.getMinX(), x2 = rect.getMaxX(), y1 = rect.getMinY(), y2 = rect.getMaxY();
    const cpBB box = cpBBNew(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    ShapeHits hits;
    cpSpaceBBQuery(
        _space, box, CP_SHAPE_FILTER_ALL,
        [](cpShape* shape, void* found) { static_cast<ShapeHits*>(found)->add(shape); }, &hits);
    hits.sort();
    const Operation operation(*this);
    callInOrder(
        hits.shapes, [](PhysicsShape* shape) { return shape; },
        [&](PhysicsShape* shape) { return func(*this, *shape, data); });
}

void PhysicsWorld::rayCast(const PhysicsRayCastCallbackFunc& func, const Vec2& point1, const Vec2& point2, void* data) {
    if (!func || !physics_input::pointAcceptable(point1, "PhysicsWorld::rayCast") ||
        !physics_input::pointAcceptable(point2, "PhysicsWorld::rayCast"))
        return;
    struct Hits {
        PhysicsRayCastInfo ray;
        std::vector<PhysicsRayCastInfo> infos;
    } hits;
    hits.ray.start = point1;
    hits.ray.end = point2;
    hits.ray.data = data;
    cpSpaceSegmentQuery(
        _space, toCp(point1), toCp(point2), 0.0, CP_SHAPE_FILTER_ALL,
        [](cpShape* shape, cpVect point, cpVect normal, cpFloat alpha, void* found) {
            auto* all = static_cast<Hits*>(found);
            PhysicsRayCastInfo info = all->ray;
            info.shape = PhysicsShape::fromChipmunk(shape);
            info.contact = toVec2(point);
            info.normal = toVec2(normal);
            info.fraction = static_cast<float>(alpha);
            if (info.shape)
                all->infos.push_back(info);
        },
        &hits);
    std::stable_sort(hits.infos.begin(), hits.infos.end(),
                     [](const PhysicsRayCastInfo& a, const PhysicsRayCastInfo& b) { return a.fraction < b.fraction; });
    const Operation operation(*this);
    callInOrder(
        hits.infos, [](const PhysicsRayCastInfo& info) { return info.shape; },
        [&](const PhysicsRayCastInfo& info) { return func(*this, info, data); });
}

// --- stepping ---

void PhysicsWorld::update(float delta) {
    if (_busy > 0) {
        log("physics: PhysicsWorld::update: not while the world steps or runs a query");
        return;
    }
    // Beyond the steps a frame takes, time is lost anyway: a huge speed (or product) is clamped
    // before it is counted in steps.
    const float time = std::min(delta * _speed, mostSteps * longestStep);
    if (!(time > 0.0f))
        return;
    const int steps = static_cast<int>(std::ceil(time / longestStep));
    const float step = std::min(longestStep, time / static_cast<float>(steps));
    const Operation operation(*this);
    for (int i = 0; i < steps; ++i) {
        // A handler of the step before may have changed a body's mass or kind.
        for (PhysicsJoint* joint : _joints)
            placeJoint(joint);
        cpSpaceStep(_space, step);
        // Between steps the space is free: what the handlers asked for is done before the next.
        applyQueued();
    }
    followBodies();
}

void PhysicsWorld::followBodies() {
    for (PhysicsBody* body : _bodies) {
        Node* node = body->getNode();
        if (!node || !body->isDynamic())
            continue;
        Node* parent = node->getParent();
        const Vec2 position = body->getPosition();
        node->setPosition(parent ? parent->convertToNodeSpace(position) : position);
        node->setRotation(body->getRotation());
    }
}

// --- contacts ---

bool PhysicsWorld::dispatch(PhysicsContact& contact, int code, cpArbiter* arbiter) {
    if (_destroying)
        return true;
    contact._eventCode = static_cast<PhysicsContact::EventCode>(code);
    contact._result = true;
    contact._isStopped = false;
    contact.readArbiter(arbiter);
    contact.retain();
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&contact);
    const bool result = contact._result;
    contact.release();
    return result;
}

cpBool PhysicsWorld::onBegin(cpArbiter* arbiter, cpSpace*, void* data) {
    auto* world = static_cast<PhysicsWorld*>(data);
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    auto* contact = new PhysicsContact(PhysicsShape::fromChipmunk(a), PhysicsShape::fromChipmunk(b));
    world->_contacts.insert(contact);
    cpArbiterSetUserData(arbiter, contact);
    return world->dispatch(*contact, static_cast<int>(PhysicsContact::EventCode::BEGIN), arbiter);
}

cpBool PhysicsWorld::onPreSolve(cpArbiter* arbiter, cpSpace*, void* data) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    if (!contact)
        return cpTrue;
    PhysicsContactPreSolve solve(arbiter);
    contact->_preSolve = &solve;
    const bool result = static_cast<PhysicsWorld*>(data)->dispatch(
        *contact, static_cast<int>(PhysicsContact::EventCode::PRESOLVE), arbiter);
    contact->_preSolve = nullptr;
    return result;
}

void PhysicsWorld::onPostSolve(cpArbiter* arbiter, cpSpace*, void* data) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    if (!contact)
        return;
    const PhysicsContactPostSolve solve(arbiter);
    contact->_postSolve = &solve;
    static_cast<PhysicsWorld*>(data)->dispatch(*contact, static_cast<int>(PhysicsContact::EventCode::POSTSOLVE),
                                               arbiter);
    contact->_postSolve = nullptr;
}

void PhysicsWorld::onSeparate(cpArbiter* arbiter, cpSpace*, void* data) {
    auto* world = static_cast<PhysicsWorld*>(data);
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    if (!contact)
        return;
    world->dispatch(*contact, static_cast<int>(PhysicsContact::EventCode::SEPARATE), arbiter);
    cpArbiterSetUserData(arbiter, nullptr);
    world->_contacts.erase(contact);
    // A script may still hold the contact; its shapes may go away now.
    contact->_shapeA = contact->_shapeB = nullptr;
    contact->release();
}

} // namespace cocos2d
