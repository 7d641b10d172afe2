#include "engine/platform/ImageCodecs.h"

#include "engine/platform/PixelBudget.h"

#include <climits>

// The one place stb_image's code is compiled; only its JPEG reader is needed.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <memory>

namespace cocos2d {
namespace imagecodecs {

bool decodeJpeg(const unsigned char* data, size_t size, Decoded& out, std::string& error) {
    if (size > size_t(INT_MAX)) {
        error = "file too large";
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header alone first: its sides decide what the decoder will allocate.
    if (stbi_info_from_memory(data, int(size), &width, &height, &channels) && !withinPixelBudget(width, height)) {
        error = overBudget(width, height);
        return false;
    }
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load_from_memory(data, int(size), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "decode failed";
        return false;
    }
    out.width = width;
    out.height = height;
    out.hasAlpha = false;
    out.rgba.assign(pixels.get(), pixels.get() + size_t(width) * height * 4);
    return true;
}

} // namespace imagecodecs
} // namespace cocos2d
