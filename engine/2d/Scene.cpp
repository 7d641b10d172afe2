#include "engine/2d/Scene.h"

#include "engine/base/Director.h"
#include "engine/physics/PhysicsWorld.h"

namespace cocos2d {

namespace {
const char* const physicsStepKey = "cocos2d.Scene.physics";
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

Scene* Scene::createWithPhysics() {
    return autoreleasedIfInitialised(new (std::nothrow) Scene(), [](Scene* scene) { return scene->initWithPhysics(); });
}

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() {
    delete _physicsWorld;
}

bool Scene::init() {
    return initWithSize(Director::getInstance()->getWinSize());
}

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

bool Scene::initWithPhysics() {
    _physicsWorld = PhysicsWorld::construct(this);
    return _physicsWorld && init();
}

void Scene::onEnter() {
    Node::onEnter();
    // Cleaning the scene up unschedules everything: the step comes back when it enters again.
    if (_physicsWorld && !isScheduled(physicsStepKey))
        schedule([this](float delta) { _physicsWorld->update(delta); }, physicsStepKey);
}

} // namespace cocos2d
