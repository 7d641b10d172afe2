#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Size.h"
#include "engine/renderer/TexParams.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace cocos2d {

class Image;

// A picture ready for drawing. The pixels are kept (RGBA, rows top first) and uploaded to GL
// when first drawn in a context, and again in each new context, so textures can be made before
// any window exists and survive a window being replaced. Headless, nothing is ever uploaded.
// Alpha is straight (not premultiplied).
class Texture2D : public Ref {
public:
    enum class PixelFormat {
        RGBA8888,
        RGB888,
        // Alpha only (glyph coverage): white with that alpha.
        A8,
    };

    Texture2D() = default;
    ~Texture2D() override;

    bool initWithImage(Image* image);
    // Rows top first, tightly packed; dataLen must cover pixelsWide x pixelsHigh pixels.
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // In points (one point per pixel: content scale 1).
    const Size& getContentSize() const { return _contentSize; }
    Size getContentSizeInPixels() const { return Size(float(_pixelsWide), float(_pixelsHigh)); }
    bool hasPremultipliedAlpha() const { return false; }
    bool hasAlpha() const { return _hasAlpha; }

    // Linear (default) or nearest filtering; both clamp to the edge.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const;
    // Filters and wrapping as GL enums, applied when the texture is next used (values GL does
    // not take are refused by GL and leave its state as it was).
    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return _params; }

    // The GL texture in the current context, uploaded on first use; 0 without a context.
    unsigned int getName();

    // The file or key the texture cache knows it by (empty when made from data).
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

private:
    void releaseGLTexture();

    std::vector<unsigned char> _rgba;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Size _contentSize;
    bool _hasAlpha = true;
    TexParams _params;
    std::string _path;
    unsigned int _name = 0;
    unsigned int _nameGeneration = 0;
    bool _parametersDirty = false;
};

} // namespace cocos2d
