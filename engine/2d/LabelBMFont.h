#pragma once

#include <string>

#include "engine/2d/Label.h"

namespace cocos2d {

// The older interface's label of a bitmap font (.fnt) file. Bitmap fonts are not rendered here:
// the file name is kept and the text is drawn in the default system font.
class LabelBMFont : public Label {
public:
    static LabelBMFont* create();
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);

    const std::string& getFntFile() const { return _fntFile; }
    void setFntFile(const std::string& fntFile) { _fntFile = fntFile; }

private:
    LabelBMFont() = default;

    std::string _fntFile;
};

} // namespace cocos2d
