/*
 * Texture2D keeps a CPU copy of its pixels as RGBA and makes the GL texture only when a caller
 * asks for its name with a context current. Init checks the data's size against the maximum
 * texture size, the pixel budget and the byte count, then expands every format to four bytes a
 * pixel. getName uploads on first use and uploads again when the renderer's context generation has
 * moved on. Filter and wrap settings are only stored by the setters; a dirty flag makes getName
 * pass them to GL.
 */
#include "engine/renderer/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/platform/PixelBudget.h"
#include "engine/renderer/Renderer.h"

// Before GLFW's header, which would otherwise bring GL/gl.h.
#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

#include <cstring>

namespace cocos2d {

namespace {

// Bytes of one source pixel, used to check that dataLen covers the image: a 10x10 RGB888 picture
// needs 300 bytes.
int bytesPerPixel(Texture2D::PixelFormat format) {
    switch (format) {
    case Texture2D::PixelFormat::RGBA8888:
        return 4;
    case Texture2D::PixelFormat::RGB888:
        return 3;
    case Texture2D::PixelFormat::A8:
        return 1;
    }
    return 0;
}

// Every format is kept as RGBA so one upload path serves them all.
void expandToRgba(const unsigned char* src, Texture2D::PixelFormat format, size_t pixels,
                  std::vector<unsigned char>& out) {
    // Four bytes a pixel whatever the source format, and any earlier contents are overwritten. An
    // A8 value of 128 becomes 255, 255, 255, 128.
    out.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char* dst = &out[i * 4];
        switch (format) {
        case Texture2D::PixelFormat::RGBA8888:
            std::memcpy(dst, &src[i * 4], 4);
            break;
        case Texture2D::PixelFormat::RGB888:
            std::memcpy(dst, &src[i * 3], 3);
            dst[3] = 255;
            break;
        case Texture2D::PixelFormat::A8:
            dst[0] = dst[1] = dst[2] = 255;
            dst[3] = src[i];
            break;
        }
    }
}

// Generation 0 counts as no renderer context. GL calls also need a context current on this thread,
// so both must hold.
bool contextIsCurrent() {
    return Renderer::getContextGeneration() != 0 && glfwGetCurrentContext() != nullptr;
}

} // namespace

Texture2D::~Texture2D() {
    releaseGLTexture();
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->getData()) {
        log("Texture2D: no image to make a texture of");
        return false;
    }
    // The image's data is always read as RGBA8888 at its own width and height, and its pixel size
    // is also its content size.
    if (!initWithData(image->getData(), image->getDataLen(), PixelFormat::RGBA8888, image->getWidth(),
                      image->getHeight(), Size(float(image->getWidth()), float(image->getHeight()))))
        return false;
    // initWithData sets _hasAlpha true for RGBA8888, so the image's own flag replaces it.
    _hasAlpha = image->hasAlpha();
    return true;
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh,
                             const Size& contentSize) {
    // Every check comes before any member changes, so a refused call keeps the earlier pixels and
    // GL texture.
    if (!data || pixelsWide <= 0 || pixelsHigh <= 0) {
        log("Texture2D: refused empty texture data");
        return false;
    }
    const int maxSize = Renderer::getMaxTextureSize();
    if (pixelsWide > maxSize || pixelsHigh > maxSize) {
        log("Texture2D: %dx%d pixels exceed the maximum texture size %d", pixelsWide, pixelsHigh, maxSize);
        return false;
    }
    if (!withinPixelBudget(pixelsWide, pixelsHigh)) {
        log("Texture2D: %dx%d pixels exceed the budget of %lld pixels", pixelsWide, pixelsHigh, kMaxPixels);
        return false;
    }
    // Multiplied in size_t, not int. 2048x2048 RGBA8888 needs 16,777,216 bytes, and bytes past
    // that are ignored.
    const size_t pixels = size_t(pixelsWide) * size_t(pixelsHigh);
    // A negative length is refused before the cast, since casting it to size_t would give a huge
    // value.
    if (dataLen < 0 || size_t(dataLen) < pixels * bytesPerPixel(pixelFormat)) {
        log("Texture2D: %ld bytes do not cover %dx%d pixels", long(dataLen), pixelsWide, pixelsHigh);
        return false;
    }
    // Dropping the old name makes the next getName upload the new pixels instead of drawing the
    // old ones.
    releaseGLTexture();
    expandToRgba(static_cast<const unsigned char*>(data), pixelFormat, pixels, _rgba);
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    _hasAlpha = pixelFormat != PixelFormat::RGB888;
    return true;
}

void Texture2D::setAntiAliasTexParameters() {
    setTexParameters(TexParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
}

void Texture2D::setAliasTexParameters() {
    setTexParameters(TexParams{GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
}

// Only the mag filter is checked, so custom parameters with a linear mag filter count as
// anti-aliased.
bool Texture2D::isAntiAlias() const {
    return _params.magFilter == GL_LINEAR;
}

// GL is not called here, so this works with no context. The values reach GL in getName.
void Texture2D::setTexParameters(const TexParams& params) {
    _params = params;
    _parametersDirty = true;
}

unsigned int Texture2D::getName() {
    // Returns 0 before a successful init, and headless.
    if (_rgba.empty() || !contextIsCurrent())
        return 0;
    // The old name is forgotten without glDeleteTextures because the context it lived in is gone.
    if (_name && _nameGeneration != Renderer::getContextGeneration())
        _name = 0; // made in a context that is gone with its window
    if (!_name) {
        glGenTextures(1, &_name);
        glBindTexture(GL_TEXTURE_2D, _name);
        // Rows are tightly packed, as initWithData requires.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _pixelsWide, _pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, _rgba.data());
        _nameGeneration = Renderer::getContextGeneration();
        // A new texture has GL's default parameters, so the stored ones are applied below.
        _parametersDirty = true;
    }
    if (_parametersDirty) {
        // Bound again because parameters can change after the upload, when nothing else has bound
        // this texture.
        glBindTexture(GL_TEXTURE_2D, _name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(_params.minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(_params.magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(_params.wrapS));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(_params.wrapT));
        _parametersDirty = false;
    }
    return _name;
}

void Texture2D::releaseGLTexture() {
    // Deletes only in the generation that made the name and with a context current; otherwise the
    // name is just forgotten.
    if (_name && _nameGeneration == Renderer::getContextGeneration() && contextIsCurrent())
        glDeleteTextures(1, &_name);
    _name = 0;
}

} // namespace cocos2d
