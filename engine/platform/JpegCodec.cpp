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

namespace {

// Debian's stb_image copies a Huffman table's codes into fixed arrays of 256 without counting
// them first: a table that claims more would write past them. Every table of every "define
// Huffman table" segment is checked here first, read as stb_image reads it (bytes past the end
// read as 0). A stuffed 0xFF in the coded data is followed by 0, so every real marker is found;
// a chance match inside other data is checked too, which only ever refuses more.
bool huffmanTablesFit(const unsigned char* data, size_t size) {
    const auto byteAt = [&](size_t at) { return at < size ? data[at] : 0; };
    for (size_t marker = 0; marker + 1 < size; ++marker) {
        if (data[marker] != 0xff || data[marker + 1] != 0xc4)
            continue;
        size_t at = marker + 4;
        long left = long(byteAt(marker + 2)) * 256 + byteAt(marker + 3) - 2;
        while (left > 0 && at < size) {
            long codes = 0;
            for (size_t i = 0; i < 16; ++i)
                codes += byteAt(at + 1 + i);
            if (codes > 256)
                return false;
            at += size_t(17 + codes);
            left -= 17 + codes;
        }
    }
    return true;
}

} // namespace

bool decodeJpeg(const unsigned char* data, size_t size, Decoded& out, std::string& error) {
    if (size > size_t(INT_MAX)) {
        error = "file too large";
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!huffmanTablesFit(data, size)) {
        error = "a Huffman table of more than 256 codes";
        return false;
    }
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
