#pragma once

#include "engine/2d/BlendingNode.h"

#include <string>
#include <vector>

namespace cocos2d {

class Sprite;
class Texture2D;

// Sprites of one texture drawn as a group. Here each sprite still draws itself; the batch node
// holds the texture and the blend function and lists its sprites.
class SpriteBatchNode : public BlendingNode<> {
public:
    // Null, with a log line, when the picture cannot be loaded.
    static SpriteBatchNode* create(const std::string& fileImage);

    Texture2D* getTexture() const { return _texture; }
    // The sprites among the children and their children, depth first in child order.
    std::vector<Sprite*> getDescendants() const;

protected:
    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;

    bool initWithFile(const std::string& fileImage);

    Texture2D* _texture = nullptr;
};

} // namespace cocos2d
