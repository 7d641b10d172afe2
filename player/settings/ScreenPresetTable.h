#pragma once

#include <string>
#include <vector>

#include "engine/math/Size.h"

// A named device screen size in pixels.
struct ScreenPreset {
    std::string title;
    int width = 0;
    int height = 0;
};

// The fixed list of device screen sizes the player offers for its window, stored in portrait
// form (width < height).
class ScreenPresetTable {
public:
    static ScreenPresetTable* getInstance();

    int getPresetCount() const { return static_cast<int>(_presets.size()); }
    // Throws std::out_of_range for an index outside the list.
    ScreenPreset getPreset(int index) const;
    // Index of the first preset matching the size in either orientation (sides truncated to
    // integers), or -1.
    int findPresetIndex(const cocos2d::Size& size) const;

private:
    ScreenPresetTable();

    std::vector<ScreenPreset> _presets;
};
