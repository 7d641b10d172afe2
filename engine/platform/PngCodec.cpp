/*
 * Decodes PNG bytes into tightly packed 8-bit RGBA and encodes RGBA pixels into PNG bytes through
 * libpng's simplified interface, which reports failures as text in the image record that is copied
 * into error.
 */
#include "engine/platform/ImageCodecs.h"

#include "engine/platform/PixelBudget.h"

#include <png.h>

#include <cstring>

namespace cocos2d {
namespace imagecodecs {

// The simplified libpng interface: no setjmp, errors come back as text in the image record.

bool decodePng(const unsigned char* data, size_t size, Decoded& out, std::string& error) {
    png_image image;
    // The simplified interface needs the record zeroed, with only its version set, before the
    // first read.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        error = "unsupported size";
        return false;
    }
    // Checked before the RGBA buffer is allocated, so an oversized header costs no memory.
    if (!withinPixelBudget(image.width, image.height)) {
        png_image_free(&image);
        error = overBudget(int(image.width), int(image.height));
        return false;
    }
    // Read before format is overwritten, since the requested RGBA output always carries alpha.
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width);
    out.height = int(image.height);
    // PNG_IMAGE_SIZE uses the format just set: a 100 x 50 image needs 100 * 50 * 4 = 20000 bytes.
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = image.message;
        // Cleared so a failed decode leaves no partly filled pixels behind.
        out.rgba.clear();
        return false;
    }
    return true;
}

bool encodePng(const unsigned char* rgba, int width, int height, bool withAlpha, std::vector<unsigned char>& out,
               std::string& error) {
    if (!rgba || width <= 0 || height <= 0) {
        error = "no pixels";
        return false;
    }
    std::vector<unsigned char> rgb;
    const unsigned char* pixels = rgba;
    // Drops the fourth byte of each pixel: 2 x 1 pixels make 8 bytes in and 6 out.
    if (!withAlpha) {
        rgb.resize(size_t(width) * height * 3);
        for (size_t i = 0, n = size_t(width) * height; i < n; ++i)
            std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
        pixels = rgb.data();
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
        error = image.message;
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) {
        error = image.message;
        out.clear();
        return false;
    }
    // Trims out to the byte count the writing call leaves in size.
    out.resize(size);
    return true;
}

} // namespace imagecodecs
} // namespace cocos2d
