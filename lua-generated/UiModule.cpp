// The "ccui" classes of the engine's UI module: the widgets whose listeners scripts set, layout
// parameters and edit boxes.

#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using namespace cocos2d::binding;

namespace {

// Each entry gives the short name, the Lua class name, the parent's Lua name, the C++ type and the
// rows. The parents form chains such as ccui.ListView, ccui.ScrollView, ccui.Layout, ccui.Widget,
// cc.Node. CheckBox and RadioButton both name ccui.AbstractCheckButton, the only entry with
// setSelected and isSelected rows. TextField's create chooses by argument count: none calls
// create(), three call the (string, string, float) form, and one or two raise a count error naming
// 0. Every other row binds one member function through method<>.
const GeneratedClass uiClasses[] = {
    {"Widget",
     "ccui.Widget",
     "cc.Node",
     typeid(Widget),
     {{"create", method<&Widget::create>},
      {"setTouchEnabled", method<&Widget::setTouchEnabled>},
      {"isTouchEnabled", method<&Widget::isTouchEnabled>},
      {"setEnabled", method<&Widget::setEnabled>},
      {"ignoreContentAdaptWithSize", method<&Widget::ignoreContentAdaptWithSize>},
      {"setFocusEnabled", method<&Widget::setFocusEnabled>},
      {"isFocusEnabled", method<&Widget::isFocusEnabled>},
      {"requestFocus", method<&Widget::requestFocus>},
      {"isFocused", method<&Widget::isFocused>}}},
    {"Layout", "ccui.Layout", "ccui.Widget", typeid(Layout), {{"create", method<&Layout::create>}}},
    {"Scale9Sprite",
     "ccui.Scale9Sprite",
     "cc.Node",
     typeid(Scale9Sprite),
     {{"getOriginalSize", method<&Scale9Sprite::getOriginalSize>}}},
    {"AbstractCheckButton",
     "ccui.AbstractCheckButton",
     "ccui.Widget",
     typeid(AbstractCheckButton),
     {{"setSelected", method<&AbstractCheckButton::setSelected>},
      {"isSelected", method<&AbstractCheckButton::isSelected>}}},
    {"CheckBox",
     "ccui.CheckBox",
     "ccui.AbstractCheckButton",
     typeid(CheckBox),
     {{"create", method<&CheckBox::create>}}},
    {"RadioButton",
     "ccui.RadioButton",
     "ccui.AbstractCheckButton",
     typeid(RadioButton),
     {{"create", method<&RadioButton::create>}}},
    {"RadioButtonGroup",
     "ccui.RadioButtonGroup",
     "ccui.Widget",
     typeid(RadioButtonGroup),
     {{"create", method<&RadioButtonGroup::create>},
      {"addRadioButton", method<&RadioButtonGroup::addRadioButton>},
      {"getNumberOfRadioButtons", method<&RadioButtonGroup::getNumberOfRadioButtons>},
      {"getSelectedButtonIndex", method<&RadioButtonGroup::getSelectedButtonIndex>},
      {"setSelectedButton", method<&RadioButtonGroup::setSelectedButton>}}},
    {"Slider",
     "ccui.Slider",
     "ccui.Widget",
     typeid(Slider),
     {{"create", method<&Slider::create>},
      {"getPercent", method<&Slider::getPercent>},
      {"setPercent", method<&Slider::setPercent>}}},
    {"TextField",
     "ccui.TextField",
     "ccui.Widget",
     typeid(TextField),
     {{"create",
       by_count<Method<overload<TextField*()>(&TextField::create)>,
                Method<overload<TextField*(const std::string&, const std::string&, float)>(&TextField::create)>>},
      {"getString", method<&TextField::getString>},
      {"setString", method<&TextField::setString>},
      {"attachWithIME", method<&TextField::attachWithIME>},
      {"didNotSelectSelf", method<&TextField::didNotSelectSelf>}}},
    {"PageView",
     "ccui.PageView",
     "ccui.Layout",
     typeid(PageView),
     {{"create", method<&PageView::create>},
      {"addPage", method<&PageView::addPage>},
      {"getCurrentPageIndex", method<&PageView::getCurrentPageIndex>}}},
    {"ScrollView",
     "ccui.ScrollView",
     "ccui.Layout",
     typeid(ScrollView),
     {{"create", method<&ScrollView::create>},
      {"setDirection", method<&ScrollView::setDirection>},
      {"setInnerContainerSize", method<&ScrollView::setInnerContainerSize>},
      {"getInnerContainer", method<&ScrollView::getInnerContainer>}}},
    {"ListView",
     "ccui.ListView",
     "ccui.ScrollView",
     typeid(ListView),
     {{"create", method<&ListView::create>},
      {"pushBackCustomItem", method<&ListView::pushBackCustomItem>},
      {"getCurSelectedIndex", method<&ListView::getCurSelectedIndex>}}},
    {"LayoutParameter",
     "ccui.LayoutParameter",
     "cc.Ref",
     typeid(LayoutParameter),
     {{"create", method<&LayoutParameter::create>}}},
    {"EditBox",
     "ccui.EditBox",
     "ccui.Widget",
     typeid(EditBox),
     {{"create", method<&EditBox::create>},
      {"getText", method<&EditBox::getText>},
      {"setText", method<&EditBox::setText>}}},
};

} // namespace

// Registers every entry under the "ccui" namespace in one call. The entries name cc.Node and
// cc.Ref as parents, and this module does not register either of them.
int register_generated_ui_module(lua_State* L) {
    register_generated_classes(L, "ccui", uiClasses);
    // Returns 1, as the spine, studio and loader entry points also do.
    return 1;
}
