/*
 * Keeps the stack of autorelease pools: each pool pushes itself on the manager's stack when built
 * and pops itself when destroyed, so the newest live pool is the current one. The manager is
 * created lazily with a bottom pool, and deleting it deletes the pools from the top down.
 */
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Macros.h"
#include "engine/base/Ref.h"

#include <algorithm>

namespace cocos2d {

AutoreleasePool::AutoreleasePool() : AutoreleasePool("") {}

AutoreleasePool::AutoreleasePool(const std::string& name) : _name(name) {
    _managedObjects.reserve(150);
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool() {
    // Clearing repeats because releasing objects can autorelease more into this same pool.
    while (!_managedObjects.empty())
        clear();
    // pop removes the top entry whichever pool it is, so pools must be destroyed in the reverse
    // order of their creation.
    PoolManager::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object) {
    _managedObjects.push_back(object);
}

void AutoreleasePool::clear() {
    _isClearing = true;
    // Objects released here may autorelease others; those land in the fresh list.
    std::vector<Ref*> releasing;
    releasing.swap(_managedObjects);
    for (Ref* object : releasing)
        object->release();
    _isClearing = false;
}

bool AutoreleasePool::contains(Ref* object) const {
    // A linear search; an object added twice is held twice and released twice by clear.
    return std::find(_managedObjects.begin(), _managedObjects.end(), object) != _managedObjects.end();
}

namespace {
PoolManager* poolManagerInstance = nullptr;
}

PoolManager* PoolManager::getInstance() {
    if (!poolManagerInstance) {
        poolManagerInstance = new PoolManager();
        // The bottom pool registers itself through push().
        new AutoreleasePool("cocos2d autorelease pool");
    }
    return poolManagerInstance;
}

void PoolManager::destroyInstance() {
    delete poolManagerInstance;
    poolManagerInstance = nullptr;
}

PoolManager::PoolManager() {
    _releasePoolStack.reserve(10);
}

PoolManager::~PoolManager() {
    // Each pool pops itself from the stack when deleted.
    while (!_releasePoolStack.empty())
        delete _releasePoolStack.back();
}

AutoreleasePool* PoolManager::getCurrentPool() const {
    // The last pool pushed; the stack must not be empty here.
    return _releasePoolStack.back();
}

bool PoolManager::isObjectInPools(Ref* object) const {
    return std::any_of(_releasePoolStack.begin(), _releasePoolStack.end(),
                       [object](const AutoreleasePool* pool) { return pool->contains(object); });
}

void PoolManager::push(AutoreleasePool* pool) {
    _releasePoolStack.push_back(pool);
}

void PoolManager::pop() {
    CCASSERT(!_releasePoolStack.empty(), "no autorelease pool to pop");
    if (!_releasePoolStack.empty())
        _releasePoolStack.pop_back();
}

} // namespace cocos2d
