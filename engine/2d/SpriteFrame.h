#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"

namespace cocos2d {

// A rectangle of a texture file, named by the file: what an animation shows for one frame.
// The texture is not loaded here; a sprite that shows the frame loads it.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    const std::string& getTextureFileName() const { return _textureFileName; }
    const Rect& getRect() const { return _rect; }

private:
    SpriteFrame(const std::string& filename, const Rect& rect) : _textureFileName(filename), _rect(rect) {}

    std::string _textureFileName;
    Rect _rect;
};

} // namespace cocos2d
