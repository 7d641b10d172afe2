#pragma once

#include "engine/2d/Node.h"

namespace cocos2d {

// The root of a tree the Director runs; its content size is the window's design size.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    bool init() override;
    bool initWithSize(const Size& size);

protected:
    Scene();
    ~Scene() override;
};

} // namespace cocos2d
