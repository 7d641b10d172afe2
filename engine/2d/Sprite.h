#pragma once

#include "engine/2d/Node.h"
#include "engine/2d/PolygonInfo.h"
#include "engine/math/BlendFunc.h"
#include "engine/math/VertexTypes.h"
#include "engine/renderer/TrianglesCommand.h"

#include <string>

namespace cocos2d {

class Texture2D;

// A node that shows a texture (or a part of it) as one quad. Its content size is the texture
// rectangle's size; it is anchored at its centre. The quad is tinted by the displayed colour and
// opacity. A sprite without a texture draws nothing.
class Sprite : public Node {
public:
    CREATE_FUNC(Sprite);
    // Null, with a log line, when the file is missing or not a picture.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* create(const PolygonInfo& info);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    // The info's picture, showing the info's rect of it.
    virtual bool initWithPolygon(const PolygonInfo& info);
    // rect in texture points (origin at the texture's top left).
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Keeps the sprite as it was when the file cannot be loaded.
    virtual void setTexture(const std::string& filename);
    // Keeps the texture rectangle, unless it is empty: then the whole texture is shown.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // Also sets the content size to the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }

    // Shows the info's rect of the current texture; the info is kept as given.
    void setPolygonInfo(const PolygonInfo& info);
    const PolygonInfo& getPolygonInfo() const { return _polygonInfo; }

    void setFlippedX(bool flippedX) { _flippedX = flippedX; }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY) { _flippedY = flippedY; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The file the sprite was made from (empty when made from a texture).
    const std::string& getFileName() const { return _fileName; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Sprite();
    ~Sprite() override;

    void updateQuad();

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::string _fileName;
    PolygonInfo _polygonInfo;
    V3F_C4B_T2F _quad[4];
    TrianglesCommand _command;
};

} // namespace cocos2d
