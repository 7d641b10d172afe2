#pragma once

// Checking a rendered frame at design points.

#include <initializer_list>

#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "tests/kit/PixelReader.h"

namespace bindingtest {

struct ExpectedPixel {
    float x, y;
    cocos2d::Color4B colour;
};

// Each design point of the frame `shot` has exactly its colour.
inline void expectPixels(const testkit::PixelReader& shot, std::initializer_list<ExpectedPixel> expected) {
    for (const ExpectedPixel& e : expected) {
        const cocos2d::Color4B got = shot.pixelAt(e.x, e.y);
        EXPECT_TRUE(testkit::PixelReader::near(got, e.colour, 0)) << "at (" << e.x << ", " << e.y << ") got " << got;
    }
}

} // namespace bindingtest
