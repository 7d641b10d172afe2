/*
 * Turns PNG or JPEG bytes, or raw RGB or RGBA pixels, into one RGBA buffer with its width and
 * height, and writes that buffer back out as PNG. initWithImageFile finds and reads the file
 * through FileUtils and hands the bytes to initWithImageData. That method picks a codec from the
 * leading bytes through detectFormat, and a failed decode leaves the earlier pixels and size in
 * place. Raw pixels are checked against the side limit and the pixel budget before the buffer is
 * sized.
 */
#include "engine/platform/Image.h"

#include "engine/base/Log.h"
#include "engine/base/data/Data.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ImageCodecs.h"
#include "engine/platform/PixelBudget.h"

#include <cctype>
#include <cstring>

namespace cocos2d {

namespace {

// The length test comes first, so memcmp never reads past a buffer shorter than the signature; a
// negative dataLen also fails it.
bool startsWith(const unsigned char* data, ssize_t dataLen, const unsigned char* magic, size_t magicLen) {
    return dataLen >= ssize_t(magicLen) && std::memcmp(data, magic, magicLen) == 0;
}

// Compares the last four characters case-insensitively: "Shot.PNG" passes, while "shot.png.bak"
// and names under four characters do not.
bool endsWithPng(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".png";
}

} // namespace

std::string imagecodecs::overBudget(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height) + " pixels exceed the budget of " +
           std::to_string(kMaxPixels) + " pixels";
}

// Chosen by the leading signature bytes alone, so a file named .jpg that holds PNG data decodes as
// PNG. A null pointer or too few bytes give UNKNOWN.
Image::Format Image::detectFormat(const unsigned char* data, ssize_t dataLen) {
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char jpg[] = {0xff, 0xd8, 0xff};
    if (!data)
        return Format::UNKNOWN;
    if (startsWith(data, dataLen, png, sizeof png))
        return Format::PNG;
    if (startsWith(data, dataLen, jpg, sizeof jpg))
        return Format::JPG;
    return Format::UNKNOWN;
}

bool Image::initWithImageFile(const std::string& path) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        log("Image: no file \"%s\"", path.c_str());
        return false;
    }
    const Data data = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (data.isNull()) {
        log("Image: could not read \"%s\"", fullPath.c_str());
        return false;
    }
    // Set before decoding, so the path stays recorded even when the decode below fails.
    _filePath = fullPath;
    if (!initWithImageData(data.getBytes(), data.getSize())) {
        log("Image: \"%s\" is not a readable PNG or JPEG picture", fullPath.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    imagecodecs::Decoded decoded;
    std::string error;
    bool ok = false;
    const Format format = detectFormat(data, dataLen);
    switch (format) {
    case Format::PNG:
        ok = imagecodecs::decodePng(data, size_t(dataLen), decoded, error);
        break;
    case Format::JPG:
        ok = imagecodecs::decodeJpeg(data, size_t(dataLen), decoded, error);
        break;
    default:
        error = "unknown picture format";
        break;
    }
    if (!ok) {
        log("Image: decode failed: %s", error.c_str());
        return false;
    }
    // Fields change only after a successful decode; on failure the earlier picture stays as it
    // was.
    _pixels = std::move(decoded.rgba);
    _width = decoded.width;
    _height = decoded.height;
    _hasAlpha = decoded.hasAlpha;
    _fileType = format;
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti) {
    if (!data || width <= 0 || height <= 0 || width > imagecodecs::kMaxSide || height > imagecodecs::kMaxSide ||
        bitsPerComponent != 8)
        return false;
    if (!withinPixelBudget(width, height)) {
        log("Image: %s", imagecodecs::overBudget(width, height).c_str());
        return false;
    }
    // Both sides are at most kMaxSide here, so the product fits in size_t. The byte count picks
    // the layout: a 2x2 picture takes 16 bytes as RGBA and 12 as RGB, and any other length is
    // refused.
    const size_t pixels = size_t(width) * size_t(height);
    int channels = 0;
    if (dataLen == ssize_t(pixels * 4))
        channels = 4;
    else if (dataLen == ssize_t(pixels * 3))
        channels = 3;
    else
        return false;
    _pixels.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        std::memcpy(&_pixels[i * 4], &data[i * channels], 3);
        // RGB input gets alpha 255, so every stored pixel is opaque RGBA.
        _pixels[i * 4 + 3] = channels == 4 ? data[i * 4 + 3] : 255;
    }
    _width = width;
    _height = height;
    _hasAlpha = channels == 4;
    _fileType = Format::RAW_DATA;
    return true;
}

bool Image::saveToFile(const std::string& filename, bool isToRGB) {
    if (_pixels.empty() || !endsWithPng(filename)) {
        log("Image: cannot save \"%s\" (only non-empty PNG files are written)", filename.c_str());
        return false;
    }
    std::vector<unsigned char> encoded;
    std::string error;
    // isToRGB is inverted into the codec's withAlpha, so the default call writes no alpha channel.
    if (!imagecodecs::encodePng(_pixels.data(), _width, _height, !isToRGB, encoded, error)) {
        log("Image: PNG encoding failed: %s", error.c_str());
        return false;
    }
    Data data;
    data.copy(encoded.data(), ssize_t(encoded.size()));
    if (!FileUtils::getInstance()->writeDataToFile(data, filename)) {
        log("Image: could not write \"%s\"", filename.c_str());
        return false;
    }
    return true;
}

} // namespace cocos2d
