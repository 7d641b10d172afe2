#pragma once

#include <string>

#include "engine/2d/Label.h"

namespace cocos2d {

// The older interface's label drawn from a font name and size: a label of that system font.
class LabelTTF : public Label {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);

private:
    LabelTTF() = default;
};

} // namespace cocos2d
