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

#define LIBPNG_FUNCTION(name) CC_LAZY_FUNCTION(pngLibrary(), name)

int png_image_begin_read_from_memory(png_imagep image, png_const_voidp memory, size_t size) {
    static const auto real = LIBPNG_FUNCTION(png_image_begin_read_from_memory);
    return real ? real(image, memory, size) : missing(image);
}

int png_image_finish_read(png_imagep image, png_const_colorp background, void* buffer, png_int_32 rowStride,
                          void* colormap) {
    static const auto real = LIBPNG_FUNCTION(png_image_finish_read);
    return real ? real(image, background, buffer, rowStride, colormap) : missing(image);
}

void png_image_free(png_imagep image) {
    static const auto real = LIBPNG_FUNCTION(png_image_free);
    if (real)
        real(image);
}

int png_image_write_to_memory(png_imagep image, void* memory, png_alloc_size_t* size, int convertTo8Bit,
                              const void* buffer, png_int_32 rowStride, const void* colormap) {
    static const auto real = LIBPNG_FUNCTION(png_image_write_to_memory);
    return real ? real(image, memory, size, convertTo8Bit, buffer, rowStride, colormap) : missing(image);
}
