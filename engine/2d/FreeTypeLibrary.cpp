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

#define FREETYPE_FORWARD(name, failure, ...) CC_LAZY_FORWARD(freeTypeLibrary(), name, failure, __VA_ARGS__)

FT_Error FT_Init_FreeType(FT_Library* library) {
    FREETYPE_FORWARD(FT_Init_FreeType, kMissing, library);
}

FT_Error FT_Done_FreeType(FT_Library library) {
    FREETYPE_FORWARD(FT_Done_FreeType, kMissing, library);
}

FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
    FREETYPE_FORWARD(FT_New_Face, kMissing, library, path, index, face);
}

FT_Error FT_Done_Face(FT_Face face) {
    FREETYPE_FORWARD(FT_Done_Face, kMissing, face);
}

FT_Error FT_Set_Pixel_Sizes(FT_Face face, FT_UInt width, FT_UInt height) {
    FREETYPE_FORWARD(FT_Set_Pixel_Sizes, kMissing, face, width, height);
}

FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong code) {
    FREETYPE_FORWARD(FT_Get_Char_Index, 0, face, code);
}

FT_Error FT_Load_Glyph(FT_Face face, FT_UInt index, FT_Int32 flags) {
    FREETYPE_FORWARD(FT_Load_Glyph, kMissing, face, index, flags);
}

FT_Error FT_Get_Glyph(FT_GlyphSlot slot, FT_Glyph* glyph) {
    FREETYPE_FORWARD(FT_Get_Glyph, kMissing, slot, glyph);
}

FT_Error FT_Glyph_Copy(FT_Glyph source, FT_Glyph* target) {
    FREETYPE_FORWARD(FT_Glyph_Copy, kMissing, source, target);
}

FT_Error FT_Glyph_To_Bitmap(FT_Glyph* glyph, FT_Render_Mode mode, const FT_Vector* origin, FT_Bool destroy) {
    FREETYPE_FORWARD(FT_Glyph_To_Bitmap, kMissing, glyph, mode, origin, destroy);
}

FT_Error FT_Glyph_StrokeBorder(FT_Glyph* glyph, FT_Stroker stroker, FT_Bool inside, FT_Bool destroy) {
    FREETYPE_FORWARD(FT_Glyph_StrokeBorder, kMissing, glyph, stroker, inside, destroy);
}

void FT_Done_Glyph(FT_Glyph glyph) {
    FREETYPE_FORWARD(FT_Done_Glyph, void(), glyph);
}

FT_Error FT_Stroker_New(FT_Library library, FT_Stroker* stroker) {
    FREETYPE_FORWARD(FT_Stroker_New, kMissing, library, stroker);
}

void FT_Stroker_Set(FT_Stroker stroker, FT_Fixed radius, FT_Stroker_LineCap cap, FT_Stroker_LineJoin join,
                    FT_Fixed miterLimit) {
    FREETYPE_FORWARD(FT_Stroker_Set, void(), stroker, radius, cap, join, miterLimit);
}

void FT_Stroker_Done(FT_Stroker stroker) {
    FREETYPE_FORWARD(FT_Stroker_Done, void(), stroker);
}
