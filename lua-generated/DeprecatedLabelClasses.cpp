// The older interface's label classes "cc.LabelTTF" and "cc.LabelBMFont".

#include "engine/2d/LabelBMFont.h"
#include "engine/2d/LabelTTF.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// LabelTTF derives from cc.Label, which register_generated_core_scene_classes provides. Its two
// create overloads take either no arguments or two strings and a float, so by_count can choose
// between them from how many arguments a call brings.
const GeneratedClass labelTTFClass[] = {
    {"LabelTTF",
     "cc.LabelTTF",
     "cc.Label",
     typeid(LabelTTF),
     {{"create",
       by_count<Method<overload<LabelTTF*()>(&LabelTTF::create)>,
                Method<overload<LabelTTF*(const std::string&, const std::string&, float)>(&LabelTTF::create)>>},
      {"setString", method<&LabelTTF::setString>},
      {"getString", method<&LabelTTF::getString>}}},
};

// This has the same layout as LabelTTF, but create takes either nothing or two strings, and the
// fnt file can also be read and replaced.
const GeneratedClass labelBMFontClass[] = {
    {"LabelBMFont",
     "cc.LabelBMFont",
     "cc.Label",
     typeid(LabelBMFont),
     {{"create",
       by_count<Method<overload<LabelBMFont*()>(&LabelBMFont::create)>,
                Method<overload<LabelBMFont*(const std::string&, const std::string&)>(&LabelBMFont::create)>>},
      {"setString", method<&LabelBMFont::setString>},
      {"getString", method<&LabelBMFont::getString>},
      {"getFntFile", method<&LabelBMFont::getFntFile>},
      {"setFntFile", method<&LabelBMFont::setFntFile>}}},
};

} // namespace

// Each label class has its own table and register function, so either one can be registered
// without the other.
int register_generated_label_bmfont_class(lua_State* L) {
    register_generated_classes(L, "cc", labelBMFontClass);
    return 1;
}

int register_generated_label_ttf_class(lua_State* L) {
    register_generated_classes(L, "cc", labelTTFClass);
    return 1;
}
