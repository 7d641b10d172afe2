#include "engine/2d/Scene.h"

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/Macros.h"
#include "engine/base/Retained.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace cocos2d {

namespace {

const char* const physicsStepKey = "cocos2d.Scene.physics";

// Keeps `next` in `slot`, retaining it and releasing what was there.
template <class T>
void hold(T*& slot, T* next) {
    if (next)
        next->retain();
    if (slot)
        slot->release();
    slot = next;
}

} // namespace

Scene* Scene::create() {
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene* Scene::createWithSize(const Size& size) {
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->initWithSize(size)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() {
    CC_SAFE_RELEASE(_physics3DWorld);
    CC_SAFE_RELEASE(_navMesh);
    CC_SAFE_RELEASE(_navMeshDebugCamera);
    CC_SAFE_RELEASE(_physics3DDebugCamera);
}

Scene* Scene::createWithPhysics() {
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->initWithPhysics()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    return initWithSize(Director::getInstance()->getWinSize());
}

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

bool Scene::initWithPhysics() {
    if (!init())
        return false;
    _physicsWorld.reset(PhysicsWorld::construct(this));
    return _physicsWorld != nullptr;
}

Physics3DWorld* Scene::getPhysics3DWorld() {
    if (_physicsWorld && !_physics3DWorld)
        hold(_physics3DWorld, Physics3DWorld::create());
    return _physics3DWorld;
}

// Cleaning the scene up unschedules everything: the step comes back when it runs again.
void Scene::runningChanged() {
    Node::runningChanged();
    if (isRunning() && _physicsWorld && !isScheduled(physicsStepKey))
        schedule([this](float delta) { stepPhysics(delta); }, physicsStepKey);
}

// The 3D world is stepped only once something asked for it: stepping must not load its engine.
void Scene::stepPhysics(float delta) {
    // A contact handler may drop every other reference to the scene.
    const Retained<Scene> keepThis(this);
    _physicsWorld->update(delta);
    if (_physics3DWorld)
        _physics3DWorld->stepSimulate(delta);
}

void Scene::setNavMesh(NavMesh* navMesh) {
    hold(_navMesh, navMesh);
}

void Scene::setNavMeshDebugCamera(Camera* camera) {
    hold(_navMeshDebugCamera, camera);
}

void Scene::setPhysics3DDebugCamera(Camera* camera) {
    hold(_physics3DDebugCamera, camera);
}

} // namespace cocos2d
