// Pictures into textures and sprites: PNG and JPEG read by content through the search paths,
// missing and broken files refused with a log line (never a crash), the cache sharing one
// texture per file, and PNG writing. No window needed: textures keep their pixels until drawn.

#include "engine/2d/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Scale9Sprite.h"
#include "tests/engine/render_support.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <cstdint>

using namespace cocos2d;
using namespace rendertest;

namespace {

// Tests image loading from start to finish on a private search path. Each test writes its pictures
// into a temporary folder put first in FileUtils' search paths, then loads them by bare name
// through Image, TextureCache, Sprite or Scale9Sprite. Helpers build PNG and JPEG bytes and, for
// the budget tests, rewrite a real file's header to claim other sides, fixing the PNG header
// checksum so that only the size is wrong. TearDown empties the texture cache, restores the search
// paths and restarts the Director, so no texture, path or pooled sprite carries into the next
// test.
class Textures : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown puts the saved paths back. Passing true puts the folder in front, so test files
        // win over any file of the same name elsewhere.
        saved = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(files.path(), true);
    }
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(saved);
        // Restarting drains the autorelease pool, which frees sprites made by create() between
        // tests.
        Director::getInstance()->restartDirector();
    }

    // Encodes a solid RGB picture at quality 95 through stb's callback writer, which appends each
    // chunk to a string, and stores it under the given name in the test folder. It returns the
    // bare name so the picture can be loaded through the search path.
    std::string writeJpeg(const std::string& name, int width, int height, const Color4B& color) {
        std::vector<unsigned char> rgb;
        for (int i = 0; i < width * height; ++i)
            rgb.insert(rgb.end(), {color.r, color.g, color.b});
        std::string bytes;
        stbi_write_jpg_to_func(
            [](void* context, void* data, int size) {
                static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
            },
            &bytes, width, height, 3, rgb.data(), 95);
        files.write(name, bytes);
        return name;
    }

    // A real small picture whose header then claims other sides.
    std::string pngClaiming(uint32_t width, uint32_t height) {
        // Starts from a valid 4 x 4 PNG. The 8-byte signature comes first, then the IHDR chunk's
        // length and type, so width and height sit at offsets 16 and 20. The chunk's CRC follows
        // the 13 data bytes, at offset 29.
        writeSolidPng(files.path() + "small.png", 4, 4, kBlue);
        std::string bytes = testkit::readFile(files.path() + "small.png");
        putWord(bytes, 16, width);
        putWord(bytes, 20, height);
        putWord(bytes, 29, crc32(bytes.substr(12, 17))); // over the chunk's type and data
        return bytes;
    }
    std::string jpegClaiming(uint16_t width, uint16_t height) {
        writeJpeg("small.jpg", 8, 8, Color4B(10, 20, 30, 255));
        std::string bytes = testkit::readFile(files.path() + "small.jpg");
        const size_t frame = bytes.find("\xff\xc0"); // start of frame: length, precision, height, width
        EXPECT_NE(frame, std::string::npos);
        // Height comes before width, each as a big-endian 16-bit value. After 2 marker bytes, 2
        // length bytes and 1 precision byte, the height sits at +5 and the width at +7.
        bytes[frame + 5] = char(height >> 8);
        bytes[frame + 6] = char(height & 0xff);
        bytes[frame + 7] = char(width >> 8);
        bytes[frame + 8] = char(width & 0xff);
        return bytes;
    }
    // Writes the word big-endian, as PNG stores its integers. Byte i takes bits 31 - 8i down, so
    // 16384 is written as 00 00 40 00.
    static void putWord(std::string& bytes, size_t at, uint32_t word) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char(word >> (24 - 8 * i));
    }
    // Computes PNG's bitwise CRC-32, inverting the start value and the result. The mask 0u - (crc
    // & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is XORed in
    // only in that case.
    static uint32_t crc32(const std::string& bytes) {
        uint32_t crc = 0xffffffffu;
        for (unsigned char byte : bytes) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    Color4B pixelOf(const Image& image, int x, int y) {
        // Reads the pixel at x, y, assuming four bytes per pixel stored row by row.
        const unsigned char* p = image.getData() + (size_t(y) * image.getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }

    // Created with the fixture, before SetUp adds the folder to the search paths.
    testkit::TempFolder files{"zant-textures"};
    std::vector<std::string> saved;
};

} // namespace

TEST_F(Textures, PngPixelsComeBackInPlace) {
    // Each channel depends on the position, so a pixel read from the wrong place shows up. At (2,
    // 0) red is 200 and alpha is 255 - 100 = 155; at (1, 1) red is 100, green 200 and alpha 205.
    writePng(files.path() + "grid.png", 3, 2, [](int x, int y) {
        return Color4B(static_cast<unsigned char>(x * 100), static_cast<unsigned char>(y * 200), 7,
                       static_cast<unsigned char>(255 - x * 50));
    });
    Image image;
    ASSERT_TRUE(image.initWithImageFile("grid.png"));
    EXPECT_EQ(image.getFileType(), Image::Format::PNG);
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_TRUE(image.hasAlpha());
    // Three by two pixels at four bytes each make 24 bytes.
    EXPECT_EQ(image.getDataLen(), 3 * 2 * 4);
    EXPECT_EQ(pixelOf(image, 0, 0), Color4B(0, 0, 7, 255));
    EXPECT_EQ(pixelOf(image, 2, 0), Color4B(200, 0, 7, 155));
    EXPECT_EQ(pixelOf(image, 1, 1), Color4B(100, 200, 7, 205));
}

TEST_F(Textures, JpegDecodesWithoutAlpha) {
    writeJpeg("photo.jpg", 16, 8, Color4B(200, 100, 50, 255));
    Image image;
    ASSERT_TRUE(image.initWithImageFile("photo.jpg"));
    EXPECT_EQ(image.getFileType(), Image::Format::JPG);
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 8);
    // JPEG is lossy, so the colour only has to be within 4 per channel.
    EXPECT_TRUE(testkit::PixelReader::near(pixelOf(image, 8, 4), Color4B(200, 100, 50, 255), 4))
        << pixelOf(image, 8, 4);
    // The file has no alpha, so the decoded alpha is full.
    EXPECT_EQ(pixelOf(image, 8, 4).a, 255);

    // The format comes from the bytes, not the name.
    writeJpeg("photo.png", 4, 4, Color4B(10, 20, 30, 255));
    // The file is named .png but holds JPEG bytes, and it still loads at its real size of 4 x 4.
    Sprite* sprite = Sprite::create("photo.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
}

TEST_F(Textures, SpriteTakesItsSizeFromTheTexture) {
    writeSolidPng(files.path() + "box.png", 24, 10, kRed);
    Sprite* sprite = Sprite::create("box.png");
    ASSERT_NE(sprite, nullptr);
    // Content size, texture rect and texture width all come from the 24 x 10 picture.
    EXPECT_EQ(sprite->getContentSize(), Size(24, 10));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 24, 10));
    EXPECT_EQ(sprite->getFileName(), "box.png");
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 24);

    // A sub-rectangle makes the content and bounding size its own 8 x 6, without changing the
    // texture.
    sprite->setTextureRect(Rect(4, 2, 8, 6));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 6));
    EXPECT_EQ(sprite->getBoundingBox().size, Size(8, 6));
    // Another texture keeps the rectangle; an empty sprite takes the whole texture.
    writeSolidPng(files.path() + "other.png", 30, 30, kBlue);
    Texture2D* other = TextureCache::getInstance()->addImage("other.png");
    sprite->setTexture(other);
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 2, 8, 6));
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    empty->setTexture(other);
    EXPECT_EQ(empty->getContentSize(), Size(30, 30));
}

TEST_F(Textures, CacheSharesOneTexturePerFile) {
    writeSolidPng(files.path() + "shared.png", 4, 4, kGreen);
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* first = cache->addImage("shared.png");
    ASSERT_NE(first, nullptr);
    // The bare name and the full path reach the same entry, and the texture records the resolved
    // full path.
    EXPECT_EQ(cache->addImage(files.path() + "shared.png"), first) << "by full path, same texture";
    EXPECT_EQ(cache->getTextureForKey("shared.png"), first);
    EXPECT_EQ(first->getPath(), files.path() + "shared.png");
    EXPECT_EQ(Director::getInstance()->getTextureCache(), cache);

    Sprite* a = Sprite::create("shared.png");
    Sprite* b = Sprite::create("shared.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getTexture(), b->getTexture());

    // Held by the sprites: kept; once only the cache holds it, dropped.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("shared.png"), first);
    Director::getInstance()->restartDirector(); // drains the pool: the sprites go
    cache->removeUnusedTextures();
    // Once the Director has drained the pool, the cache is the only holder left, so the texture is
    // dropped and the count falls to 0.
    EXPECT_EQ(cache->getTextureForKey("shared.png"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 0u);

    // Images added under a key of their own.
    Image image;
    const unsigned char pixel[4] = {1, 2, 3, 4};
    // A single RGBA pixel of 4 bytes, 1 x 1 at 8 bits per component.
    ASSERT_TRUE(image.initWithRawData(pixel, 4, 1, 1, 8));
    // A texture made from an Image is filed under the given key, which need not name a file, and
    // the same key removes it.
    Texture2D* keyed = cache->addImage(&image, "play_background");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(cache->getTextureForKey("play_background"), keyed);
    cache->removeTextureForKey("play_background");
    EXPECT_EQ(cache->getTextureForKey("play_background"), nullptr);
}

TEST_F(Textures, MissingOrBrokenFilesGiveNullAndALogLine) {
    std::string png;
    {
        writePng(files.path() + "whole.png", 32, 32, [](int x, int y) {
            return Color4B(static_cast<unsigned char>(x * 8), static_cast<unsigned char>(y * 8), 0, 255);
        });
        png = testkit::readFile(files.path() + "whole.png");
        ASSERT_GT(png.size(), 60u);
    }
    // Each broken file fails at a different point: half a PNG, a PNG signature followed by junk,
    // an empty file, text named .jpg, and a JPEG start followed by zeros.
    files.write("cut.png", png.substr(0, png.size() / 2));
    files.write("signature-only.png", png.substr(0, 8) + std::string(200, 'x'));
    files.write("empty.png", "");
    files.write("text.jpg", "not a picture at all");
    files.write("cut.jpg", std::string("\xff\xd8\xff\xe0", 4) + std::string(40, '\0'));

    // nowhere.png was never written. Every loader must return null for each name, and the log must
    // name the file.
    const char* names[] = {"nowhere.png", "cut.png", "signature-only.png", "empty.png", "text.jpg", "cut.jpg"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        testkit::LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageFile(name));
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr);
        EXPECT_EQ(Sprite::create(name), nullptr);
        EXPECT_EQ(ui::Scale9Sprite::create(name), nullptr);
        EXPECT_TRUE(log.contains(name)) << "the log names the file";
    }
    // None of the failed loads leaves an entry in the cache.
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);

    // A sprite asked to switch to a missing picture keeps the one it has.
    writeSolidPng(files.path() + "kept.png", 6, 6, kBlue);
    Sprite* sprite = Sprite::create("kept.png");
    ASSERT_NE(sprite, nullptr);
    Texture2D* before = sprite->getTexture();
    testkit::LogCapture quiet;
    // The std::string overload loads by name. When the load fails, the sprite keeps its 6 x 6
    // texture and its size.
    sprite->setTexture(std::string("nowhere.png"));
    EXPECT_EQ(sprite->getTexture(), before);
    EXPECT_EQ(sprite->getContentSize(), Size(6, 6));
}

TEST_F(Textures, PicturesPastThePixelBudgetAreRefusedFromTheirHeader) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"PNG of 16384 x 16384", pngClaiming(16384, 16384)},
        {"PNG of 9000 x 8000, each side allowed", pngClaiming(9000, 8000)},
        {"JPEG of 16384 x 16384", jpegClaiming(16384, 16384)},
        {"JPEG of 9000 x 8000", jpegClaiming(9000, 8000)},
    };
    // Each header claims more pixels than the budget: 268,435,456 for 16384 x 16384 and 72,000,000
    // for 9000 x 8000. The load must stop at the header, log once and leave no data.
    for (const auto& picture : cases) {
        SCOPED_TRACE(picture.what);
        testkit::LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageData(reinterpret_cast<const unsigned char*>(picture.bytes.data()),
                                             ssize_t(picture.bytes.size())));
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_EQ(log.count("pixels exceed the budget of 67108864 pixels"), 1u);
    }
    const unsigned char pixel[4] = {};
    Image raw;
    testkit::LogCapture log;
    // Raw data gets the same size check. pixel holds only 4 bytes, so the claimed 9000 * 8000 * 4
    // bytes must be refused on the size alone.
    EXPECT_FALSE(raw.initWithRawData(pixel, ssize_t(9000) * 8000 * 4, 9000, 8000, 8));
    EXPECT_EQ(log.count("9000x8000 pixels exceed the budget"), 1u);
    // Within the budget the same header trick only fails on the missing data.
    Image small;
    const std::string fits = pngClaiming(64, 64);
    EXPECT_FALSE(small.initWithImageData(reinterpret_cast<const unsigned char*>(fits.data()), ssize_t(fits.size())));
}

TEST_F(Textures, JpegWithAHuffmanTableOfMoreThan256CodesIsRefused) {
    writeJpeg("small.jpg", 8, 8, Color4B(10, 20, 30, 255));
    std::string bytes = testkit::readFile(files.path() + "small.jpg");
    const size_t table = bytes.find("\xff\xc4"); // marker, length, class and slot, 16 code counts
    ASSERT_NE(table, std::string::npos);
    // After 2 marker bytes, 2 length bytes and 1 byte for class and slot, the 16 code counts start
    // at +5. Setting every count to 255 claims 16 * 255 = 4080 codes.
    for (size_t i = 0; i < 16; ++i)
        bytes[table + 5 + i] = char(0xff);
    testkit::LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), ssize_t(bytes.size())));
    EXPECT_EQ(log.count("a Huffman table of more than 256 codes"), 1u);
}

TEST_F(Textures, TextureDataMustCoverItsSize) {
    testkit::LogCapture log;
    const unsigned char few[10] = {};
    Texture2D* texture = new Texture2D();
    // 2 x 2 in RGBA8888 needs 16 bytes, so 10 are too few. Null data fails even when 16 bytes are
    // claimed, and a zero width fails too. A8 at 5 x 2 needs exactly the 10 bytes given.
    EXPECT_FALSE(texture->initWithData(few, sizeof few, Texture2D::PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    EXPECT_FALSE(texture->initWithData(nullptr, 16, Texture2D::PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    EXPECT_FALSE(texture->initWithData(few, sizeof few, Texture2D::PixelFormat::A8, 0, 2, Size(0, 2)));
    EXPECT_TRUE(texture->initWithData(few, sizeof few, Texture2D::PixelFormat::A8, 5, 2, Size(5, 2)));
    EXPECT_EQ(texture->getContentSize(), Size(5, 2));
    EXPECT_EQ(texture->getName(), 0u) << "no GL context here: nothing is uploaded";
    texture->release();
}

TEST_F(Textures, SavedPngReadsBackAndOnlyPngIsWritten) {
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 9, 9, 9, 0};
    Image image;
    // Of the four pixels, one is half transparent and one fully transparent, so the round trip
    // must keep every alpha byte.
    ASSERT_TRUE(image.initWithRawData(rgba, sizeof rgba, 2, 2, 8));
    const std::string path = files.path() + "saved.png";
    // Passing false keeps alpha, and the bytes read back must equal the input exactly.
    ASSERT_TRUE(image.saveToFile(path, false));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(path));
    ASSERT_EQ(back.getDataLen(), ssize_t(sizeof rgba));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.getData()), sizeof rgba),
              std::string(reinterpret_cast<const char*>(rgba), sizeof rgba));

    // Passing true writes without alpha. The half-transparent green at (1, 0) comes back green at
    // full alpha.
    ASSERT_TRUE(image.saveToFile(path, true));
    Image opaque;
    ASSERT_TRUE(opaque.initWithImageFile(path));
    EXPECT_FALSE(opaque.hasAlpha());
    EXPECT_EQ(pixelOf(opaque, 1, 0), Color4B(0, 255, 0, 255));

    testkit::LogCapture log;
    // Only PNG is written: a .jpg path fails and creates no file, and so does saving an image that
    // has no data.
    EXPECT_FALSE(image.saveToFile(files.path() + "saved.jpg"));
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(files.path() + "saved.jpg"));
    Image empty;
    EXPECT_FALSE(empty.saveToFile(files.path() + "empty.png"));
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(files.path() + "empty.png"));
}
