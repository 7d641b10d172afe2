#pragma once

// The picture codecs behind Image: PNG through libpng, JPEG through stb_image.

#include <cstddef>
#include <string>
#include <vector>

namespace cocos2d {
namespace imagecodecs {

// Larger sides are refused before any allocation (a corrupt header must not ask for gigabytes).
constexpr int kMaxSide = 16384;

// "<width>x<height> pixels exceed the budget of <kMaxPixels> pixels".
std::string overBudget(int width, int height);

struct Decoded {
    std::vector<unsigned char> rgba; // rows top first
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
};

bool decodePng(const unsigned char* data, size_t size, Decoded& out, std::string& error);
bool decodeJpeg(const unsigned char* data, size_t size, Decoded& out, std::string& error);
// rgba rows top first; withAlpha false drops the alpha channel in the file.
bool encodePng(const unsigned char* rgba, int width, int height, bool withAlpha, std::vector<unsigned char>& out,
               std::string& error);

} // namespace imagecodecs
} // namespace cocos2d
