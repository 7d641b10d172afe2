#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace cocos2d {
namespace ui {
class Widget;
}
} // namespace cocos2d

namespace cocostudio {

// Builds widget trees from layout files in the small JSON widget format described in
// README-layout-format.md beside this file. A file that is missing, not JSON or not a valid
// layout gives null and a log line naming the file and the place of the fault; a picture that
// cannot be loaded is logged and leaves its widget without it. Main thread.
class GUIReader : public cocos2d::Ref {
public:
    static GUIReader* getInstance();
    static void destroyInstance();

    // The file is found through FileUtils. The tree is autoreleased.
    cocos2d::ui::Widget* widgetFromJsonFile(const char* fileName);
    // The same from text already read; sourceName only names it in log lines.
    cocos2d::ui::Widget* widgetFromJsonString(const std::string& json, const std::string& sourceName);

private:
    GUIReader() = default;
};

} // namespace cocostudio
