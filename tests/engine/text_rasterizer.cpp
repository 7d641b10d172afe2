// Setting text on the CPU, as labels do with or without a GL context: UTF-8 decoding, font
// resolution, line breaking inside a width, alignment in the box, Vietnamese marks, outlines.

#include "engine/2d/Label.h"
#include "engine/2d/TextRasterizer.h"
#include "engine/platform/FileUtils.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace cocos2d;

namespace {

// Tests TextRasterizer and the Label built on it. decodeUtf8 turns bytes into code points and puts
// U+FFFD in place of bad sequences, resolveFontFile maps a font name to a file on disk, measure
// gives the size a string needs under a TextStyle, and render fills an RGBA TextBitmap of that
// size. The tests find ink in the bitmap with inkBox to check wrapping, alignment, diacritic marks
// and outlines, and they check that one pixel budget refuses oversize boxes in both measure and
// render. The last test checks that a Label keeps its content size in step with each change, with
// no GL context.
const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// Rows and columns that hold ink (alpha above a threshold).
struct InkBox {
    // All four sides start at -1, so left < 0 marks a box with no ink. inkBox always sets all four
    // together, so checking left alone is enough.
    int left = -1, right = -1, top = -1, bottom = -1;
    bool empty() const { return left < 0; }
    // Rows count inclusively: ink on rows 5 to 7 gives a height of 3. A box with no ink has height
    // 0.
    int height() const { return empty() ? 0 : bottom - top + 1; }
};

// Scans the row-major RGBA buffer and widens the box for each pixel whose alpha byte (offset 3) is
// above the threshold. With the default of 64, pixels at alpha 64 or below do not count.
InkBox inkBox(const TextBitmap& bitmap, int threshold = 64) {
    InkBox box;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.rgba[(size_t(y) * bitmap.width + x) * 4 + 3] <= threshold)
                continue;
            // The first hit sets left and top directly, because min against -1 would keep -1.
            box.left = box.left < 0 ? x : std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = box.top < 0 ? y : std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

// A zero side in dimensions is sized to the text, and a nonzero side is kept as given. The
// empty-text, wrapping and alignment tests all rely on this.
TextStyle style(float size, Size dimensions = Size::ZERO, TextHAlignment h = TextHAlignment::LEFT,
                TextVAlignment v = TextVAlignment::TOP) {
    TextStyle s;
    s.fontName = "sans-serif";
    s.fontSize = size;
    s.dimensions = dimensions;
    s.hAlignment = h;
    s.vAlignment = v;
    return s;
}

TEST(TextRasterizer, DecodesUtf8AndReplacesMalformedSequences) {
    const struct {
        const char* name;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"ascii", "Ab1", U"Ab1"},
        {"vietnamese precomposed", "Đang khởi động", U"\u0110ang kh\u1edfi \u0111\u1ed9ng"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"cut short at the end", "a\xE1\xBB", U"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"invalid lead",
         "\xFF"
         "x",
         U"\uFFFDx"},
    };
    // Each malformed form becomes a single U+FFFD: a stray continuation byte, a sequence cut short
    // at the end, an overlong form, an encoded surrogate and an invalid lead byte. The bytes after
    // it decode normally.
    for (const auto& c : cases)
        EXPECT_EQ(TextRasterizer::decodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(TextRasterizer, ResolvesNamesToDejaVuAndExistingFontFiles) {
    // Copies the serif face into a temporary folder under a new name, so that name can only
    // resolve through the search path added in front below.
    testkit::TempFolder folder("zant-fonts");
    {
        std::ifstream in(kDejaVuSerif, std::ios::binary);
        std::ofstream out(folder.path() + "game-font.ttf", std::ios::binary);
        out << in.rdbuf();
    }
    const auto saved = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(folder.path(), true);
    testkit::LogCapture log;
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"sans-serif", kDejaVuSans},        {"Arial", kDejaVuSans},  {"", kDejaVuSans},
        {"Some Unknown Face", kDejaVuSans}, {"serif", kDejaVuSerif}, {"game-font.ttf", folder.path() + "game-font.ttf"},
        {"fonts/missing.ttf", kDejaVuSans},
    };
    // Generic, unknown and empty names fall back to the sans face, and "serif" picks the serif
    // face. A file name is looked up through the search paths. A file that is not found also falls
    // back, but it gets a log line.
    for (const auto& c : cases)
        EXPECT_EQ(TextRasterizer::resolveFontFile(c.name), c.expected) << c.name;
    EXPECT_TRUE(log.contains("fonts/missing.ttf")) << "a missing font file is worth a log line";
    // Restores the search paths so the temporary folder does not reach later tests.
    FileUtils::getInstance()->setSearchPaths(saved);
}

TEST(TextRasterizer, EmptyTextHasNoSizeUnlessTheBoxIsGiven) {
    // Empty text with no box measures zero, but with a box measure returns the box itself.
    // Rendering empty text fails and leaves the bitmap zero wide.
    EXPECT_EQ(TextRasterizer::measure("", style(20)), Size::ZERO);
    EXPECT_EQ(TextRasterizer::measure("", style(20, Size(50, 30))), Size(50, 30));
    TextBitmap bitmap;
    EXPECT_FALSE(TextRasterizer::render("", style(20), &bitmap));
    EXPECT_EQ(bitmap.width, 0);
}

TEST(TextRasterizer, SizeGrowsWithTextAndFontAndMatchesTheBitmap) {
    const Size small = TextRasterizer::measure("Hello", style(20));
    const Size longer = TextRasterizer::measure("Hello world", style(20));
    const Size bigger = TextRasterizer::measure("Hello", style(40));
    EXPECT_GT(small.width, 0);
    EXPECT_GT(longer.width, small.width);
    // At the same font size the line height stays the same whatever the text's length. Going from
    // size 20 to 40 should nearly double both sides, hence the factor of 1.8.
    EXPECT_NEAR(longer.height, small.height, 0.5f);
    EXPECT_GT(bigger.width, small.width * 1.8f);
    EXPECT_GT(bigger.height, small.height * 1.8f);
    TextBitmap bitmap;
    ASSERT_TRUE(TextRasterizer::render("Hello", style(20), &bitmap));
    // The bitmap of unboxed text has exactly the size that measure reports.
    EXPECT_EQ(Size(float(bitmap.width), float(bitmap.height)), small);
}

TEST(TextRasterizer, LinesBreakAtLineFeedsAndAtBlanksInsideTheWidth) {
    // The height of one line at size 20 is the unit for counting lines below.
    const float line = TextRasterizer::measure("x", style(20)).height;
    // Room for two words and their blank, not three.
    const float twoWords = TextRasterizer::measure("word word", style(20)).width + 1.0f;
    const struct {
        const char* name;
        const char* text;
        float width;
        int lines;
    } cases[] = {
        {"one line", "word word word", 0, 1},
        {"line feeds", "one\ntwo\nthree", 0, 3},
        {"trailing line feed", "one\n", 0, 2},
        {"wrapped at blanks", "word word word word word", twoWords, 3},
        {"blanks at the break dropped", "word word    word word", twoWords, 2},
        {"a word wider than the box breaks inside", "abcdefghijklmnopqrstuvwxyz", 60, -1},
    };
    for (const auto& c : cases) {
        // Only the width is fixed; height 0 lets the text decide. The width comes back as given,
        // and height divided by the line height counts the lines. Five words at two per line make
        // 3 lines, and with the blanks at the break dropped, four words make 2 lines.
        const Size size = TextRasterizer::measure(c.text, style(20, Size(c.width, 0)));
        if (c.width > 0) {
            EXPECT_EQ(size.width, c.width) << c.name;
        }
        // Lines of -1 marks the unbroken word, whose line count depends on glyph widths. At 60
        // wide its 26 letters must take more than three lines.
        if (c.lines > 0) {
            EXPECT_NEAR(size.height, line * c.lines, 1.0f) << c.name;
        } else {
            EXPECT_GT(size.height, line * 3) << c.name;
        }
    }
    // Every wrapped line fits: no ink past the box's width.
    TextBitmap bitmap;
    ASSERT_TRUE(TextRasterizer::render("word word word word word", style(20, Size(twoWords, 0)), &bitmap));
    // Every wrapped line must end before the box's edge, truncated to whole pixels.
    EXPECT_LT(inkBox(bitmap).right, int(twoWords));
}

TEST(TextRasterizer, AlignsLinesInsideTheBox) {
    // The box is far larger than "Mmmm", so alignment visibly moves the ink. The expected centres
    // are fractions of the box, with a tolerance of 0.1.
    const Size box(300, 120);
    const struct {
        TextHAlignment h;
        TextVAlignment v;
        float centreX;
        float centreY;
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0.1f, 0.12f},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 0.5f, 0.5f},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 0.9f, 0.88f},
    };
    for (const auto& c : cases) {
        TextBitmap bitmap;
        ASSERT_TRUE(TextRasterizer::render("Mmmm", style(24, box, c.h, c.v), &bitmap));
        ASSERT_EQ(bitmap.width, 300);
        ASSERT_EQ(bitmap.height, 120);
        const InkBox ink = inkBox(bitmap);
        ASSERT_FALSE(ink.empty());
        // The ink centre is taken as a fraction of the box: about 0.1 for LEFT, 0.5 for CENTER and
        // 0.9 for RIGHT. The vertical fractions work the same way.
        EXPECT_NEAR((ink.left + ink.right) * 0.5f / box.width, c.centreX, 0.1f) << int(c.h);
        EXPECT_NEAR((ink.top + ink.bottom) * 0.5f / box.height, c.centreY, 0.1f) << int(c.v);
    }
}

// Precomposed Vietnamese letters carry their marks: ink above and below the plain letter's.
TEST(TextRasterizer, VietnameseMarksAreDrawn) {
    TextBitmap plain, marked;
    ASSERT_TRUE(TextRasterizer::render("o", style(40), &plain));
    ASSERT_TRUE(TextRasterizer::render("\xe1\xbb\x99", style(40), &marked)); // ộ: circumflex and dot below
    const InkBox o = inkBox(plain);
    const InkBox o2 = inkBox(marked);
    ASSERT_FALSE(o.empty());
    ASSERT_FALSE(o2.empty());
    // Size 40 leaves room for the marks. The 3-pixel margins require ink clearly past the plain
    // letter, not an antialiasing difference.
    EXPECT_LT(o2.top, o.top - 3) << "mark above";
    EXPECT_GT(o2.bottom, o.bottom + 3) << "dot below";

    const Size line = TextRasterizer::measure("Đang khởi động game...", style(25));
    // At size 25 the long line stays on a single line, wider than four times its height.
    EXPECT_GT(line.width, line.height * 4);
    EXPECT_GT(line.height, 20);
}

TEST(TextRasterizer, OutlineSurroundsTheFillInItsColour) {
    TextStyle s = style(40);
    s.textColor = Color4B(255, 0, 0, 255);
    s.outlineColor = Color4B(0, 0, 255, 255);
    // An outlineSize of 3 adds 3 pixels on each side, 6 across and 6 down, to the measure without
    // an outline.
    s.outlineSize = 3;
    TextBitmap bitmap;
    ASSERT_TRUE(TextRasterizer::render("I", s, &bitmap));
    EXPECT_EQ(Size(float(bitmap.width), float(bitmap.height)), TextRasterizer::measure("I", style(40)) + Size(6, 6))
        << "the outline adds its width on each side";
    // Along the middle row: outline colour first, then the fill, then the outline again.
    const int y = bitmap.height / 2;
    std::string seen;
    for (int x = 0; x < bitmap.width; ++x) {
        const unsigned char* p = &bitmap.rgba[(size_t(y) * bitmap.width + x) * 4];
        if (p[3] < 200)
            continue;
        // Each near-opaque pixel is classed as fill (red), outline (blue) or mixed ('m'). A run of
        // one class collapses to one letter, so the row reads like "OFO", possibly with an 'm' at
        // the joins.
        const char kind = p[0] > 200 && p[2] < 60 ? 'F' : (p[2] > 200 && p[0] < 60 ? 'O' : 'm');
        if (seen.empty() || seen.back() != kind)
            seen.push_back(kind);
    }
    EXPECT_NE(seen.find("OF"), std::string::npos) << seen;
    EXPECT_NE(seen.find("FO"), std::string::npos) << seen;
    EXPECT_EQ(seen.front(), 'O') << seen;
    EXPECT_EQ(seen.back(), 'O') << seen;
}

TEST(TextRasterizer, ABoxPastThePixelBudgetIsRefusedBeforeItsPixelsAreMade) {
    testkit::LogCapture log;
    TextBitmap bitmap;
    // 16000 x 16000 is past the budget, so the refusal comes before any pixel buffer is made,
    // which leaves rgba empty.
    EXPECT_FALSE(TextRasterizer::render("big", style(20, Size(16000, 16000)), &bitmap));
    EXPECT_TRUE(bitmap.rgba.empty());
    // 9000 x 8000 is 72,000,000 pixels, past the logged budget of 67108864, so measure returns
    // zero as well. Each refusal logs once, two in all, while 2000 x 1000 still renders.
    EXPECT_EQ(TextRasterizer::measure("big", style(20, Size(9000, 8000))), Size::ZERO);
    EXPECT_EQ(log.count("exceeds the budget of 67108864 pixels"), 2u);
    EXPECT_TRUE(TextRasterizer::render("fits", style(20, Size(2000, 1000)), &bitmap));
    EXPECT_EQ(bitmap.width, 2000);
}

TEST(LabelContent, SizeFollowsEveryChangeWithoutAContext) {
    Label* label = Label::createWithSystemFont("Hello", "sans-serif", 20);
    ASSERT_NE(label, nullptr);
    const Size first = label->getContentSize();
    EXPECT_GT(first.width, 0);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The label has a texture even though there is no GL context.
    ASSERT_NE(label->getTexture(), nullptr);

    label->setString("Hello again");
    EXPECT_GT(label->getContentSize().width, first.width);
    label->setSystemFontSize(40);
    EXPECT_GT(label->getContentSize().height, first.height * 1.8f);
    label->enableOutline(Color4B(0, 0, 0, 255), 4);
    const Size outlined = label->getContentSize();
    label->disableEffect();
    // Outline 4 adds 4 on each side, so the outlined size is the plain size plus 8 by 8.
    EXPECT_EQ(outlined, label->getContentSize() + Size(8, 8));
    label->setDimensions(500, 0);
    EXPECT_EQ(label->getContentSize().width, 500);
    // setWidth leaves the height at 0, so the text still sets the height, and at 120 wide it
    // wraps.
    label->setWidth(120);
    EXPECT_EQ(label->getDimensions(), Size(120, 0));
    EXPECT_GT(label->getContentSize().height, first.height * 2) << "wraps at 120";
    label->setString("");
    // Empty text in a box 120 wide and 0 high measures the box, so the height is 0, and the label
    // drops its texture.
    EXPECT_EQ(label->getContentSize().height, 0);
    EXPECT_EQ(label->getTexture(), nullptr);
    // getStringLength counts characters, not bytes: the 22 letters, blanks and dots of the line.
    EXPECT_EQ(Label::create("Đang khởi động game...", "Arial", 25)->getStringLength(), 22);
}

} // namespace
