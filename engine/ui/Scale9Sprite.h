#pragma once

#include "engine/2d/Node.h"
#include "engine/math/BlendFunc.h"
#include "engine/math/VertexTypes.h"
#include "engine/renderer/TrianglesCommand.h"

#include <string>

namespace cocos2d {

class Texture2D;

namespace ui {

// A picture drawn as a 3 x 3 grid so it can be stretched: the cap insets mark the centre cell;
// the corners keep their size, the edges stretch along one axis and the centre along both.
// When the content size is smaller than the corners together, the corners shrink to fit.
class Scale9Sprite : public Node {
public:
    CREATE_FUNC(Scale9Sprite);
    // Null, with a log line, when the file is missing or not a picture.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    // rect: the part of the picture used (zero rect: all of it); capInsets relative to rect.
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);

    // Relative to the picture. A zero rect means the middle third on each axis.
    virtual void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setContentSize(const Size& contentSize) override;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The size of the picture (the rect used) before stretching.
    Size getOriginalSize() const { return _rect.size; }
    Texture2D* getTexture() const { return _texture; }

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Scale9Sprite() = default;
    ~Scale9Sprite() override;

    // The insets actually used: the given ones, or the middle third when they are zero.
    Rect effectiveInsets() const;
    void updateGrid();

    Texture2D* _texture = nullptr;
    Rect _rect;
    Rect _capInsets;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    V3F_C4B_T2F _verts[16];
    unsigned short _indices[54] = {};
    TrianglesCommand _command;
};

} // namespace ui
} // namespace cocos2d
