/*
 * Serves a fixed list of portrait device sizes from one function-local static instance, built on
 * the first call. getPreset returns an entry by index with a bounds check, and findPresetIndex
 * maps a window size back to an index whatever its orientation.
 */
#include "player/settings/ScreenPresetTable.h"

#include <algorithm>
#include <stdexcept>

#include "player/settings/NumberText.h"

ScreenPresetTable* ScreenPresetTable::getInstance() {
    static ScreenPresetTable instance;
    return &instance;
}

ScreenPresetTable::ScreenPresetTable()
    : _presets{
          {"iPhone 3Gs (320x480)", 320, 480},       {"iPhone 4 (640x960)", 640, 960},
          {"iPhone 5 (640x1136)", 640, 1136},       {"iPhone 6 (750x1334)", 750, 1334},
          {"iPhone 6Plus (1242x2208)", 1242, 2208}, {"iPad (768x1024)", 768, 1024},
          {"iPad Retina (1536x2048)", 1536, 2048},  {"Android (480x800)", 480, 800},
          {"Android (480x854)", 480, 854},          {"Android (540x960)", 540, 960},
          {"Android (600x1024)", 600, 1024},        {"Android (720x1280)", 720, 1280},
          {"Android (800x1280)", 800, 1280},        {"Android (1080x1920)", 1080, 1920},
      } {}

ScreenPreset ScreenPresetTable::getPreset(int index) const {
    // Negative and too-large indexes throw instead of reading past the vector.
    if (index < 0 || index >= getPresetCount()) {
        throw std::out_of_range("invalid vector<T> subscript");
    }
    return _presets[static_cast<std::size_t>(index)];
}

int ScreenPresetTable::findPresetIndex(const cocos2d::Size& size) const {
    const int width = player::truncateToInt(size.width);
    const int height = player::truncateToInt(size.height);
    // Ordering the sides matches the table's portrait form: Size(960.7, 640.2) truncates to 960
    // and 640, becomes 640 by 960, and matches index 1.
    const int smaller = std::min(width, height);
    const int larger = std::max(width, height);
    for (int i = 0; i < getPresetCount(); ++i) {
        const ScreenPreset& preset = _presets[static_cast<std::size_t>(i)];
        if (preset.width == smaller && preset.height == larger) {
            return i;
        }
    }
    // -1 when no preset has exactly those sides.
    return -1;
}
