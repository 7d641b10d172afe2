// FreeType, opened on first use (engine/platform/LazyLibrary.h) when the first text is drawn:
// with it come libpng, Brotli and bzip2, which a start that shows no text never needs. Without
// it no face opens, and text draws as it does with a missing font file.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "engine/platform/LazyLibrary.h"

namespace {

cocos2d::LazyLibrary& freeTypeLibrary() {
    static cocos2d::LazyLibrary library("libfreetype.so.6");
    return library;
}

// FreeType's own answer for a library it cannot give.
const FT_Error kMissing = FT_Err_Cannot_Open_Resource;

} // namespace

#define FREETYPE_FUNCTION(name) CC_LAZY_FUNCTION(freeTypeLibrary(), name)

FT_Error FT_Init_FreeType(FT_Library* library) {
    static const auto real = FREETYPE_FUNCTION(FT_Init_FreeType);
    return real ? real(library) : kMissing;
}

FT_Error FT_Done_FreeType(FT_Library library) {
    static const auto real = FREETYPE_FUNCTION(FT_Done_FreeType);
    return real ? real(library) : kMissing;
}

FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
    static const auto real = FREETYPE_FUNCTION(FT_New_Face);
    return real ? real(library, path, index, face) : kMissing;
}

FT_Error FT_Done_Face(FT_Face face) {
    static const auto real = FREETYPE_FUNCTION(FT_Done_Face);
    return real ? real(face) : kMissing;
}

FT_Error FT_Set_Pixel_Sizes(FT_Face face, FT_UInt width, FT_UInt height) {
    static const auto real = FREETYPE_FUNCTION(FT_Set_Pixel_Sizes);
    return real ? real(face, width, height) : kMissing;
}

FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong code) {
    static const auto real = FREETYPE_FUNCTION(FT_Get_Char_Index);
    return real ? real(face, code) : 0;
}

FT_Error FT_Load_Glyph(FT_Face face, FT_UInt index, FT_Int32 flags) {
    static const auto real = FREETYPE_FUNCTION(FT_Load_Glyph);
    return real ? real(face, index, flags) : kMissing;
}

FT_Error FT_Get_Glyph(FT_GlyphSlot slot, FT_Glyph* glyph) {
    static const auto real = FREETYPE_FUNCTION(FT_Get_Glyph);
    return real ? real(slot, glyph) : kMissing;
}

FT_Error FT_Glyph_Copy(FT_Glyph source, FT_Glyph* target) {
    static const auto real = FREETYPE_FUNCTION(FT_Glyph_Copy);
    return real ? real(source, target) : kMissing;
}

FT_Error FT_Glyph_To_Bitmap(FT_Glyph* glyph, FT_Render_Mode mode, const FT_Vector* origin, FT_Bool destroy) {
    static const auto real = FREETYPE_FUNCTION(FT_Glyph_To_Bitmap);
    return real ? real(glyph, mode, origin, destroy) : kMissing;
}

FT_Error FT_Glyph_StrokeBorder(FT_Glyph* glyph, FT_Stroker stroker, FT_Bool inside, FT_Bool destroy) {
    static const auto real = FREETYPE_FUNCTION(FT_Glyph_StrokeBorder);
    return real ? real(glyph, stroker, inside, destroy) : kMissing;
}

void FT_Done_Glyph(FT_Glyph glyph) {
    static const auto real = FREETYPE_FUNCTION(FT_Done_Glyph);
    if (real)
        real(glyph);
}

FT_Error FT_Stroker_New(FT_Library library, FT_Stroker* stroker) {
    static const auto real = FREETYPE_FUNCTION(FT_Stroker_New);
    return real ? real(library, stroker) : kMissing;
}

void FT_Stroker_Set(FT_Stroker stroker, FT_Fixed radius, FT_Stroker_LineCap cap, FT_Stroker_LineJoin join,
                    FT_Fixed miterLimit) {
    static const auto real = FREETYPE_FUNCTION(FT_Stroker_Set);
    if (real)
        real(stroker, radius, cap, join, miterLimit);
}

void FT_Stroker_Done(FT_Stroker stroker) {
    static const auto real = FREETYPE_FUNCTION(FT_Stroker_Done);
    if (real)
        real(stroker);
}
