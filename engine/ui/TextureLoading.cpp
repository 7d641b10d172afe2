/*
 * Loads a widget's picture into an ImageRenderer from a file only, refusing PLIST sprite-frame
 * sources with a log line.
 */
#include "engine/ui/TextureLoading.h"

#include "engine/base/Log.h"
#include "engine/ui/ImageRenderer.h"

namespace cocos2d {
namespace ui {

bool loadWidgetTexture(ImageRenderer* renderer, const std::string& file, Widget::TextureResType type,
                       const char* widget) {
    // A PLIST source always returns false.
    if (type == Widget::TextureResType::PLIST) {
        log("%s: sprite frame '%s' cannot be loaded (only picture files are supported)", widget, file.c_str());
        renderer->loadTexture(std::string());
        return false;
    }
    // For files, the result is the renderer's own load result.
    return renderer->loadTexture(file);
}

} // namespace ui
} // namespace cocos2d
