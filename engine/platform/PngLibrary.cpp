// libpng, opened on first use (engine/platform/LazyLibrary.h) when the first PNG is read or
// written. Without it every PNG fails to decode or encode as a damaged one does, with the
// reason in the image's message.

#include <png.h>

#include <cstdio>

#include "engine/platform/LazyLibrary.h"

namespace {

cocos2d::LazyLibrary& pngLibrary() {
    static cocos2d::LazyLibrary library("libpng16.so.16");
    return library;
}

int missing(png_imagep image) {
    if (image) {
        image->warning_or_error = PNG_IMAGE_ERROR;
        std::snprintf(image->message, sizeof(image->message), "libpng could not be loaded");
    }
    return 0;
}

} // namespace

#define LIBPNG_FORWARD(name, failure, ...) CC_LAZY_FORWARD(pngLibrary(), name, failure, __VA_ARGS__)

int png_image_begin_read_from_memory(png_imagep image, png_const_voidp memory, size_t size) {
    LIBPNG_FORWARD(png_image_begin_read_from_memory, missing(image), image, memory, size);
}

int png_image_finish_read(png_imagep image, png_const_colorp background, void* buffer, png_int_32 rowStride,
                          void* colormap) {
    LIBPNG_FORWARD(png_image_finish_read, missing(image), image, background, buffer, rowStride, colormap);
}

void png_image_free(png_imagep image) {
    LIBPNG_FORWARD(png_image_free, void(), image);
}

int png_image_write_to_memory(png_imagep image, void* memory, png_alloc_size_t* size, int convertTo8Bit,
                              const void* buffer, png_int_32 rowStride, const void* colormap) {
    LIBPNG_FORWARD(png_image_write_to_memory, missing(image), image, memory, size, convertTo8Bit, buffer, rowStride,
                   colormap);
}
