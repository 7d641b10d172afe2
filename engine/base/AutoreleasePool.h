#pragma once

#include <string>
#include <vector>

namespace cocos2d {

class Ref;

// Holds one reference of each object added; clear() drops them. Pools nest: a new pool
// becomes the current one until it is destroyed.
class AutoreleasePool {
public:
    AutoreleasePool();
    explicit AutoreleasePool(const std::string& name);
    ~AutoreleasePool();

    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every object held. Objects autoreleased while clearing stay for the next clear.
    void clear();
    bool contains(Ref* object) const;
    bool isClearing() const { return _isClearing; }
    size_t size() const { return _managedObjects.size(); }
    const std::string& getName() const { return _name; }

private:
    std::vector<Ref*> _managedObjects;
    std::string _name;
    bool _isClearing = false;
};

// The stack of pools; the bottom one is created with the manager and drained by the Director
// once per frame.
class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(Ref* object) const;

private:
    friend class AutoreleasePool;

    PoolManager();
    ~PoolManager();
    void push(AutoreleasePool* pool);
    void pop();

    std::vector<AutoreleasePool*> _releasePoolStack;
};

} // namespace cocos2d
