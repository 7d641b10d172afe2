// The built-in device screen sizes and their lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "player/settings/ScreenPresetTable.h"

namespace {

// Pins both the contents and the order of the table: index i must give expected[i]. Inserting an
// entry mid-list would shift every later index, and findPresetIndex returns those indices
// (1080x1920 is 13).
TEST(ScreenPresetTable, FourteenPortraitPresetsInOrder) {
    const ScreenPreset expected[] = {
        {"iPhone 3Gs (320x480)", 320, 480},       {"iPhone 4 (640x960)", 640, 960},
        {"iPhone 5 (640x1136)", 640, 1136},       {"iPhone 6 (750x1334)", 750, 1334},
        {"iPhone 6Plus (1242x2208)", 1242, 2208}, {"iPad (768x1024)", 768, 1024},
        {"iPad Retina (1536x2048)", 1536, 2048},  {"Android (480x800)", 480, 800},
        {"Android (480x854)", 480, 854},          {"Android (540x960)", 540, 960},
        {"Android (600x1024)", 600, 1024},        {"Android (720x1280)", 720, 1280},
        {"Android (800x1280)", 800, 1280},        {"Android (1080x1920)", 1080, 1920},
    };
    ScreenPresetTable* table = ScreenPresetTable::getInstance();
    // ASSERT rather than EXPECT, so that the loop below never reads past a table shorter than 14.
    ASSERT_EQ(table->getPresetCount(), 14);
    for (int i = 0; i < 14; ++i) {
        const ScreenPreset preset = table->getPreset(i);
        EXPECT_EQ(preset.title, expected[i].title) << i;
        EXPECT_EQ(preset.width, expected[i].width) << i;
        EXPECT_EQ(preset.height, expected[i].height) << i;
    }
    // A second getInstance call must return the same object.
    EXPECT_EQ(ScreenPresetTable::getInstance(), table);
}

// -1 is below the first index, 14 is one past the last, and 1000 is far out. Each must throw
// std::out_of_range with exactly this what() text, so any change to getPreset's bounds check has
// to keep that message.
TEST(ScreenPresetTable, IndexOutsideTheListIsTheStandardOutOfRangeError) {
    for (int index : {-1, 14, 1000}) {
        try {
            ScreenPresetTable::getInstance()->getPreset(index);
            // This line is reached only when getPreset returned normally for an out-of-list index.
            ADD_FAILURE() << "no error for " << index;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "invalid vector<T> subscript");
        }
    }
}

// width and height are floats because cocos2d::Size takes floats; an index of -1 means that no
// preset matches.
struct FindCase {
    float width;
    float height;
    int index;
};

class FindPresetIndex : public testing::TestWithParam<FindCase> {};

// The preset's width and height may match the size either way round. The size is truncated to
// whole numbers first: 960.7 x 640.2 becomes 960 x 640, which is preset 1 turned sideways, while
// 639.9 x 960 becomes 639 x 960 and matches nothing.
TEST_P(FindPresetIndex, MatchesEitherOrientationAfterTruncation) {
    const FindCase& c = GetParam();
    EXPECT_EQ(ScreenPresetTable::getInstance()->findPresetIndex(cocos2d::Size(c.width, c.height)), c.index)
        << c.width << " x " << c.height;
}

// 1136 x 640 and 640 x 1136 both give 2. Zero, negative, NaN and infinite sizes, and the absent
// 1000 x 1000, all give -1.
INSTANTIATE_TEST_SUITE_P(Cases, FindPresetIndex,
                         testing::Values(FindCase{1136, 640, 2}, FindCase{640, 1136, 2}, FindCase{1000, 1000, -1},
                                         FindCase{960.7f, 640.2f, 1}, FindCase{639.9f, 960, -1}, FindCase{320, 480, 0},
                                         FindCase{1920, 1080, 13}, FindCase{1280, 800, 12}, FindCase{0, 0, -1},
                                         FindCase{-640, -960, -1}, FindCase{NAN, 960, -1},
                                         FindCase{INFINITY, 640, -1}));

} // namespace
