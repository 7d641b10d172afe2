/*
 * Turns UTF-8 text and a TextStyle into a straight-alpha RGBA bitmap with FreeType, all on the
 * CPU. Text is decoded to code points, then layOut resolves the font file, takes a face from the
 * FontLibrary cache and sets its pixel size. It then splits the text at line feeds, wraps each
 * paragraph, measures the lines and sizes the box against texture limits. render allocates
 * coverage buffers, draws each line's glyphs (and optional stroked outlines) into them, and colour
 * composites fill over outline. measure runs the same layout without pixels, so both report the
 * same size. The FontLibrary singleton and the set of already-reported font names are shared by
 * every call.
 */
#include "engine/2d/TextRasterizer.h"

#include "engine/base/Log.h"
#include "engine/base/data/Utf8.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PixelBudget.h"
#include "engine/renderer/Renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <set>
#include <unistd.h>
#include <unordered_map>

namespace cocos2d {

namespace {

// Names without a font-file ending are mapped to files in this directory, and kDefaultFontFile
// here is the last fallback.
const char* const kFontDirectory = "/usr/share/fonts/truetype/dejavu/";
const char* const kDefaultFontFile = "DejaVuSans.ttf";

// Generic and common names that get a DejaVu face of their own; any other name gets the default.
const struct {
    // Lower case, because resolveFontFile compares entries against the lower-cased name, so a
    // mixed-case entry could never match.
    const char* name;
    const char* file;
} kNamedFonts[] = {
    {"sans-serif", "DejaVuSans.ttf"},        {"serif", "DejaVuSerif.ttf"},
    {"monospace", "DejaVuSansMono.ttf"},     {"courier new", "DejaVuSansMono.ttf"},
    {"times new roman", "DejaVuSerif.ttf"},  {"arial bold", "DejaVuSans-Bold.ttf"},
    {"arial-boldmt", "DejaVuSans-Bold.ttf"},
};

std::string lowerCase(std::string text) {
    // The cast to unsigned char keeps bytes above 0x7F out of the negative range that tolower does
    // not accept.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool hasFontFileEnding(const std::string& name) {
    const std::string lower = lowerCase(name);
    auto endsWith = [&lower](const char* ending) {
        const size_t n = std::char_traits<char>::length(ending);
        // The strict comparison means a name that is only ".ttf" is not taken for a file name.
        return lower.size() > n && lower.compare(lower.size() - n, n, ending) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc");
}

bool readable(const std::string& path) {
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

// Logs a font problem once per name, so a label updated every frame does not flood the log.
void logFontProblemOnce(const std::string& name, const char* what) {
    // Keyed by name only, so a second, different problem with the same name is not logged; the set
    // grows by one entry for each distinct name.
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        log("Label: font '%s' %s", name.c_str(), what);
}

// The process's FreeType library and the faces opened lately. A face is used only inside one
// measure or render call, so the faces may all be closed between two calls: they are once more
// than kMaxFaces are open, so labels naming ever new font files cannot hold files and memory
// without end.
class FontLibrary {
public:
    static FontLibrary& instance() {
        static FontLibrary library;
        return library;
    }

    FT_Library library() const { return _library; }

    // A cache hit is returned even when it holds null, so a path that failed to open is not tried
    // again until the cache is cleared. Once 16 entries exist, all faces are closed at once, not
    // just the oldest, and failed paths count toward that limit.
    FT_Face face(const std::string& path) {
        auto found = _faces.find(path);
        if (found != _faces.end())
            return found->second;
        if (_faces.size() >= kMaxFaces)
            closeFaces();
        FT_Face face = nullptr;
        if (!_library || FT_New_Face(_library, path.c_str(), 0, &face) != 0) {
            logFontProblemOnce(path, "cannot be opened");
            face = nullptr;
        }
        // Failures are stored as null so that repeated lookups of a broken path stay cheap.
        _faces.emplace(path, face);
        return face;
    }

private:
    // Created on the first instance() call as a function-local static; if FreeType fails to start,
    // every face() call then yields null.
    FontLibrary() {
        if (FT_Init_FreeType(&_library) != 0) {
            log("Label: FreeType cannot start");
            _library = nullptr;
        }
    }
    ~FontLibrary() {
        // Faces are closed before the library they were opened from.
        closeFaces();
        if (_library)
            FT_Done_FreeType(_library);
    }

    void closeFaces() {
        for (auto& entry : _faces)
            if (entry.second)
                FT_Done_Face(entry.second);
        _faces.clear();
    }

    static constexpr size_t kMaxFaces = 16;

    FT_Library _library = nullptr;
    std::unordered_map<std::string, FT_Face> _faces;
};

// Deleters let unique_ptr own FreeType handles, whose pointee type is taken from the handle
// typedef, so glyph copies and strokers are freed on every return path.
struct GlyphDeleter {
    void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};
using GlyphPtr = std::unique_ptr<std::remove_pointer<FT_Glyph>::type, GlyphDeleter>;

struct StrokerDeleter {
    void operator()(FT_Stroker stroker) const { FT_Stroker_Done(stroker); }
};
using StrokerPtr = std::unique_ptr<std::remove_pointer<FT_Stroker>::type, StrokerDeleter>;

// Text broken into lines, with the metrics needed to place them in the box.
struct Block {
    // Borrowed from FontLibrary, and valid only until a later face() call may close all faces.
    FT_Face face = nullptr;
    std::vector<std::u32string> lines;
    // One width per entry of lines, in the same order.
    std::vector<float> lineWidths;
    // Pixels, converted from FreeType's 26.6 fixed-point metrics.
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    // The box, without the outline's margin.
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    // The outline width added on every side, so strokes outside the glyphs are not clipped.
    int margin = 0;

    // For example, boxWidth 100.2 with margin 2 gives ceil 101 plus 4, which is 105 pixels.
    int pixelWidth() const { return int(std::ceil(boxWidth)) + 2 * margin; }
    int pixelHeight() const { return int(std::ceil(boxHeight)) + 2 * margin; }
};

char32_t normalised(char32_t c) {
    // A tab becomes a blank so that it wraps and is trimmed like one.
    return c == U'\t' ? U' ' : c;
}

// Horizontal advances in pixels, loaded once per character of one layout.
class Advances {
public:
    explicit Advances(FT_Face face) : _face(face) {}

    // Advances are 26.6 fixed-point, so 640 becomes 10 pixels. A glyph that fails to load is
    // cached as 0 and takes no width. Loading overwrites the face's glyph slot.
    float of(char32_t c) {
        auto found = _cache.find(c);
        if (found != _cache.end())
            return found->second;
        float advance = 0.0f;
        if (FT_Load_Glyph(_face, FT_Get_Char_Index(_face, c), FT_LOAD_DEFAULT) == 0)
            advance = _face->glyph->advance.x / 64.0f;
        _cache.emplace(c, advance);
        return advance;
    }

    float widthOf(const std::u32string& line) {
        float width = 0.0f;
        for (char32_t c : line)
            width += of(c);
        return width;
    }

private:
    FT_Face _face;
    std::unordered_map<char32_t, float> _cache;
};

std::u32string trimmedRight(const std::u32string& text) {
    size_t end = text.size();
    // Only blanks are trimmed, since tabs were turned into blanks earlier.
    while (end > 0 && text[end - 1] == U' ')
        --end;
    return text.substr(0, end);
}

// Greedy wrapping of one paragraph: break at the last blank that still fits, or before the
// character that overflows when the line has no blank.
void wrapParagraph(const std::u32string& paragraph, float maxWidth, Advances& advances,
                   std::vector<std::u32string>* lines) {
    // Without a box width there is no wrapping. An empty paragraph still yields one empty line, so
    // blank lines keep their height.
    if (maxWidth <= 0.0f || paragraph.empty()) {
        lines->push_back(paragraph);
        return;
    }
    size_t start = 0;
    const size_t n = paragraph.size();
    while (start < n) {
        float width = 0.0f;
        size_t i = start;
        size_t lastBlank = std::u32string::npos;
        for (; i < n; ++i) {
            if (paragraph[i] == U' ')
                lastBlank = i;
            const float advance = advances.of(paragraph[i]);
            // A break needs an overflow, at least one character already on the line (so every pass
            // makes progress), and a non-blank character, since blanks may overhang and are
            // trimmed later. With 10-pixel advances, a width of 50 and "aaa bbbb", the first break
            // comes at the second b, and the line backs off to the blank as "aaa".
            if (width + advance > maxWidth && i > start && paragraph[i] != U' ')
                break;
            width += advance;
        }
        size_t end = i;
        size_t next = i;
        // This backs off to the last blank only when text remains and that blank is past the line
        // start; otherwise the line ends mid-word at i.
        if (i < n && lastBlank != std::u32string::npos && lastBlank > start) {
            end = lastBlank;
            next = lastBlank + 1;
        }
        lines->push_back(trimmedRight(paragraph.substr(start, end - start)));
        // Extra blanks are skipped so the next line does not begin with them.
        while (next < n && paragraph[next] == U' ')
            ++next;
        start = next;
    }
}

// A block is refused before any pixel of it is allocated when it could not become a texture: a
// script asking for a 100000-point font, or for a box of 16000 x 16000, would otherwise have
// gigabytes allocated.
bool fitsTexture(const char* what, float width, float height) {
    // Called twice by layOut: once for a single glyph square before any font is opened, and once
    // for the whole block with its margins.
    const float maxSize = float(Renderer::getMaxTextureSize());
    if (!(width <= maxSize && height <= maxSize)) { // NaN too
        log("Label: %s of %gx%g pixels exceeds the maximum texture size %d", what, double(width), double(height),
            Renderer::getMaxTextureSize());
        return false;
    }
    if (!withinPixelBudget(width, height)) {
        log("Label: %s of %gx%g pixels exceeds the budget of %lld pixels", what, double(width), double(height),
            kMaxPixels);
        return false;
    }
    return true;
}

bool layOut(const std::u32string& text, const TextStyle& style, Block* block) {
    // For example, size 40 with outline 3 gives a 46-pixel square; a negative outline counts as 0.
    const float glyphSide = style.fontSize + 2.0f * float(std::max(0, style.outlineSize));
    if (!fitsTexture("a glyph", glyphSide, glyphSide))
        return false;
    const std::string fontFile = TextRasterizer::resolveFontFile(style.fontName);
    if (fontFile.empty())
        return false;
    FT_Face face = FontLibrary::instance().face(fontFile);
    if (!face)
        return false;
    // Rounded, and at least one pixel: 0.3 becomes 1 and 12.6 becomes 13. A width of 0 asks
    // FreeType to match the height.
    const FT_UInt pixels = FT_UInt(std::lround(std::max(1.0f, style.fontSize)));
    if (FT_Set_Pixel_Sizes(face, 0, pixels) != 0)
        return false;

    block->face = face;
    block->lineHeight = float(face->size->metrics.height) / 64.0f;
    block->ascender = float(face->size->metrics.ascender) / 64.0f;
    block->margin = std::max(0, style.outlineSize);

    Advances advances(face);
    // Empty text gives no lines, so the height is 0 unless the style fixes it.
    if (!text.empty()) {
        std::u32string paragraph;
        // Running to text.size() flushes the last paragraph, so "a\n" gives two lines, the second
        // empty. Carriage returns are dropped, so CRLF acts as LF.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == U'\n') {
                wrapParagraph(paragraph, style.dimensions.width, advances, &block->lines);
                paragraph.clear();
            } else if (text[i] != U'\r') {
                paragraph.push_back(normalised(text[i]));
            }
        }
    }
    float widest = 0.0f;
    for (const auto& line : block->lines) {
        block->lineWidths.push_back(advances.widthOf(line));
        widest = std::max(widest, block->lineWidths.back());
    }
    // A fixed box side is used as given, and a zero side grows to fit the text.
    block->boxWidth = style.dimensions.width > 0.0f ? style.dimensions.width : widest;
    block->boxHeight =
        style.dimensions.height > 0.0f ? style.dimensions.height : block->lineHeight * float(block->lines.size());
    return fitsTexture("the text", block->boxWidth + 2.0f * float(block->margin),
                       block->boxHeight + 2.0f * float(block->margin));
}

// Coverage of the fill and of the outline, one byte per pixel, before colouring.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> fill;
    std::vector<unsigned char> outline;
};

void blit(const FT_Bitmap& bitmap, int left, int top, int width, int height, std::vector<unsigned char>* into) {
    // Rows and columns outside the buffer are clipped, and the row offset uses the signed pitch.
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + int(row);
        if (y < 0 || y >= height)
            continue;
        const unsigned char* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = left + int(column);
            if (x < 0 || x >= width)
                continue;
            unsigned char& target = (*into)[size_t(y) * size_t(width) + size_t(x)];
            // Taking the maximum rather than the sum keeps overlapping glyph pieces from
            // overflowing a byte.
            target = std::max(target, source[column]);
        }
    }
}

// Renders one glyph (already a copy owned by `glyph`) at the pen and adds its coverage.
void drawGlyph(GlyphPtr glyph, int penX, int baseline, Coverage* coverage, std::vector<unsigned char>* into) {
    // Ownership is released because FT_Glyph_To_Bitmap, with destroy set, replaces raw with a new
    // bitmap glyph and frees the old one on success. On failure raw still holds the original
    // glyph, which is freed here.
    FT_Glyph raw = glyph.release();
    if (FT_Glyph_To_Bitmap(&raw, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(raw);
        return;
    }
    GlyphPtr rendered(raw);
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(rendered.get());
    // The bitmap's top is measured upward from the baseline, so its first row lands at baseline
    // minus top.
    blit(bitmapGlyph->bitmap, penX + bitmapGlyph->left, baseline - bitmapGlyph->top, coverage->width, coverage->height,
         into);
}

void drawLine(const std::u32string& line, float x, float baseline, FT_Face face, FT_Stroker stroker,
              Coverage* coverage) {
    float pen = x;
    for (char32_t c : line) {
        // Outlines are forced because embedded bitmaps cannot be stroked or re-rendered. A glyph
        // that fails to load is skipped without moving the pen.
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
            continue;
        const float advance = face->glyph->advance.x / 64.0f;
        FT_Glyph raw = nullptr;
        // Blanks only advance the pen. FT_Get_Glyph copies the slot, because the next load
        // overwrites it.
        if (c != U' ' && FT_Get_Glyph(face->glyph, &raw) == 0) {
            GlyphPtr glyph(raw);
            // Each glyph is rounded to whole pixels, while the pen itself stays a float so
            // rounding errors do not build up along the line.
            const int penX = int(std::lround(pen));
            const int base = int(std::lround(baseline));
            if (stroker) {
                FT_Glyph border = nullptr;
                // Strokes only the outside border, replacing the copy on success; the copy is
                // freed when stroking fails.
                if (FT_Glyph_Copy(glyph.get(), &border) == 0 && FT_Glyph_StrokeBorder(&border, stroker, 0, 1) == 0)
                    drawGlyph(GlyphPtr(border), penX, base, coverage, &coverage->outline);
                else if (border)
                    FT_Done_Glyph(border);
            }
            // The outline goes into its own buffer first, and colour later lays the fill over it.
            drawGlyph(std::move(glyph), penX, base, coverage, &coverage->fill);
        }
        pen += advance;
    }
}

float horizontalOffset(float free, TextHAlignment alignment) {
    // free is the box width minus the line width: a 100-pixel box with a 60-pixel line puts a
    // centred line at 20.
    switch (alignment) {
    case TextHAlignment::CENTER:
        return free * 0.5f;
    case TextHAlignment::RIGHT:
        return free;
    default:
        return 0.0f;
    }
}

// From the top of the box.
float verticalOffset(float free, TextVAlignment alignment) {
    // free is the box height minus all lines' height; it is negative when a fixed box is too
    // short, and lines past the edge are then clipped by blit.
    switch (alignment) {
    case TextVAlignment::CENTER:
        return free * 0.5f;
    case TextVAlignment::BOTTOM:
        return free;
    default:
        return 0.0f;
    }
}

unsigned char mix(unsigned char top, float topAlpha, unsigned char below, float belowAlpha, float alpha) {
    // The "over" operator in straight alpha: both colours are weighted by their alphas and divided
    // by the result's alpha. Red fill at 0.5 over black outline at 1 gives alpha 1 and red 128.
    return (unsigned char)std::lround((top * topAlpha + below * belowAlpha * (1.0f - topAlpha)) / alpha);
}

// Fill over outline, both in their colours, as straight-alpha RGBA.
void colour(const Coverage& coverage, const TextStyle& style, bool outlined, TextBitmap* out) {
    out->width = coverage.width;
    out->height = coverage.height;
    // Zero-filled, so uncovered pixels stay transparent black.
    out->rgba.assign(size_t(coverage.width) * size_t(coverage.height) * 4, 0);
    const Color4B& fillColor = style.textColor;
    const Color4B& lineColor = style.outlineColor;
    for (size_t i = 0; i < coverage.fill.size(); ++i) {
        const float fa = coverage.fill[i] / 255.0f * fillColor.a / 255.0f;
        // The outline buffer is read only when outlined, since it is empty otherwise.
        const float oa = outlined ? coverage.outline[i] / 255.0f * lineColor.a / 255.0f : 0.0f;
        const float alpha = fa + oa * (1.0f - fa);
        unsigned char* pixel = &out->rgba[i * 4];
        // Skipping zero alpha also keeps mix from dividing by zero.
        if (alpha <= 0.0f)
            continue;
        pixel[0] = mix(fillColor.r, fa, lineColor.r, oa, alpha);
        pixel[1] = mix(fillColor.g, fa, lineColor.g, oa, alpha);
        pixel[2] = mix(fillColor.b, fa, lineColor.b, oa, alpha);
        pixel[3] = (unsigned char)std::lround(alpha * 255.0f);
    }
}

} // namespace

std::u32string TextRasterizer::decodeUtf8(const std::string& utf8) {
    std::u32string out;
    // The byte count is a bound, since every code point takes at least one byte.
    out.reserve(utf8.size());
    // A malformed sequence stands for one replacement character, however far it got.
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Sequence seq = readUtf8Sequence(utf8, i);
        out.push_back(seq.codePoint);
        i += seq.length;
    }
    return out;
}

std::string TextRasterizer::resolveFontFile(const std::string& fontName) {
    // Only names with a font-file ending are looked up through FileUtils. A missing file falls
    // through to the name table, where the full file name matches no entry and so gets the default
    // face.
    if (hasFontFileEnding(fontName)) {
        FileUtils* files = FileUtils::getInstance();
        if (files->isFileExist(fontName))
            return files->fullPathForFilename(fontName);
        logFontProblemOnce(fontName, "not found; using DejaVu Sans");
    }
    const std::string lower = lowerCase(fontName);
    std::string file = kDefaultFontFile;
    // Case-insensitive: "Serif" becomes "serif" and gets the serif face.
    for (const auto& named : kNamedFonts)
        if (lower == named.name)
            file = named.file;
    const std::string path = std::string(kFontDirectory) + file;
    // When the mapped face is unreadable, the default face in the same directory is tried.
    if (readable(path))
        return path;
    const std::string fallback = std::string(kFontDirectory) + kDefaultFontFile;
    if (readable(fallback))
        return fallback;
    logFontProblemOnce(fallback, "is missing (install fonts-dejavu-core)");
    return std::string();
}

Size TextRasterizer::measure(const std::string& utf8, const TextStyle& style) {
    Block block;
    // Uses the same layout as render, so the reported size matches the bitmap.
    if (!layOut(decodeUtf8(utf8), style, &block))
        return Size::ZERO;
    if (block.pixelWidth() <= 0 || block.pixelHeight() <= 0)
        return Size::ZERO;
    return Size(float(block.pixelWidth()), float(block.pixelHeight()));
}

bool TextRasterizer::render(const std::string& utf8, const TextStyle& style, TextBitmap* out) {
    *out = TextBitmap();
    Block block;
    if (!layOut(decodeUtf8(utf8), style, &block) || block.pixelWidth() <= 0 || block.pixelHeight() <= 0)
        return false;

    Coverage coverage;
    coverage.width = block.pixelWidth();
    coverage.height = block.pixelHeight();
    coverage.fill.assign(size_t(coverage.width) * size_t(coverage.height), 0);
    const bool outlined = style.outlineSize > 0;
    StrokerPtr stroker;
    if (outlined) {
        FT_Stroker raw = nullptr;
        if (FT_Stroker_New(FontLibrary::instance().library(), &raw) == 0) {
            stroker.reset(raw);
            // The radius is given in 26.6 units, hence the factor of 64, with round caps and
            // joins. If the stroker cannot be made, the outline buffer stays zero and no outline
            // is drawn.
            FT_Stroker_Set(raw, FT_Fixed(style.outlineSize) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                           0);
        }
        coverage.outline.assign(coverage.fill.size(), 0);
    }

    const float textHeight = block.lineHeight * float(block.lines.size());
    const float top = verticalOffset(block.boxHeight - textHeight, style.vAlignment);
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const float x = horizontalOffset(block.boxWidth - block.lineWidths[i], style.hAlignment) + block.margin;
        // For example, margin 2, top 0, lineHeight 20 and ascender 15 put the second line's
        // baseline at 37.
        const float baseline = block.margin + top + block.lineHeight * float(i) + block.ascender;
        drawLine(block.lines[i], x, baseline, block.face, stroker.get(), &coverage);
    }
    colour(coverage, style, outlined, out);
    return true;
}

} // namespace cocos2d
