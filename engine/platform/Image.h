#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace cocos2d {

// A decoded picture held as 8-bit RGBA rows, top row first. Reads PNG (libpng) and JPEG
// (stb_image), found by content, not by name; writes PNG. Created with new (not autoreleased),
// like the engine's own images.
class Image : public Ref {
public:
    enum class Format {
        JPG,
        PNG,
        RAW_DATA,
        UNKNOWN,
    };

    Image() = default;

    // Through FileUtils (search paths). False, with a log line, when missing or not decodable.
    bool initWithImageFile(const std::string& path);
    // Encoded file bytes (PNG or JPEG).
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // Raw pixels: 4 bytes per pixel (RGBA) or 3 (RGB), rows top first.
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                         bool preMulti = false);

    const unsigned char* getData() const { return _pixels.empty() ? nullptr : _pixels.data(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(_pixels.size()); }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    Format getFileType() const { return _fileType; }
    // Whether the source had an alpha channel (the pixels here always carry one).
    bool hasAlpha() const { return _hasAlpha; }
    bool isPremultipliedAlpha() const { return false; }
    const std::string& getFilePath() const { return _filePath; }

    // Writes a PNG ("name.png"; other endings are refused). RGB when isToRGB, else RGBA. The file
    // appears complete or not at all (temporary file, then rename).
    bool saveToFile(const std::string& filename, bool isToRGB = true);

    static Format detectFormat(const unsigned char* data, ssize_t dataLen);

private:
    std::vector<unsigned char> _pixels;
    int _width = 0;
    int _height = 0;
    bool _hasAlpha = false;
    Format _fileType = Format::UNKNOWN;
    std::string _filePath;
};

} // namespace cocos2d
