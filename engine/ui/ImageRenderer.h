#pragma once

#include "engine/2d/Node.h"

#include <string>

namespace cocos2d {

class Sprite;

namespace ui {

class Scale9Sprite;

// The picture a widget shows: one file drawn as a plain sprite or, with nine-slicing on, as a
// Scale9Sprite, stretched over this node's content size. Its colour and opacity pass to the
// picture. Anchored at its centre. Part of the widgets, not for scenes.
class ImageRenderer : public Node {
public:
    static ImageRenderer* create();
    bool init() override;

    // False, with a log line, when the file is missing or not a picture; the previous picture
    // is then gone too (the widget shows nothing rather than something stale).
    bool loadTexture(const std::string& file);
    const std::string& getFile() const { return _file; }
    bool hasTexture() const { return _picture != nullptr; }
    // The picture's own size; zero without one.
    const Size& getTextureSize() const { return _textureSize; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Relative to the picture; a zero rectangle means the middle third.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }

    void setContentSize(const Size& contentSize) override;

    // Shows only this fraction (0..1) of the width, kept from the left or from the right edge;
    // the picture is cut, not squeezed (nine-sliced pictures shrink to the width instead).
    void setVisibleWidthFraction(float fraction, bool fromRight);

protected:
    ImageRenderer() = default;
    void childRemoved(Node* child) override;

private:
    void rebuild();
    void layOut();

    std::string _file;
    Size _textureSize;
    bool _scale9Enabled = false;
    Rect _capInsets;
    float _fraction = 1.0f;
    bool _fromRight = false;
    // The one child: a Sprite or a Scale9Sprite, or null; a part (NodePart.h).
    Node* _picture = nullptr;
};

} // namespace ui
} // namespace cocos2d
