#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace cocos2d {
namespace ui {

class ImageRenderer;

// Loads a widget's picture from a file, the one source these widgets support; sprite-frame
// names are refused with a log line naming the widget.
bool loadWidgetTexture(ImageRenderer* renderer, const std::string& file, Widget::TextureResType type,
                       const char* widget);

} // namespace ui
} // namespace cocos2d
