// The "cc" menu classes: the kinds of menu items, their selection, and layer multiplexes.

#include "engine/2d/LayerMultiplex.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemAtlasFont.h"
#include "engine/2d/MenuItemLabel.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/2d/MenuItemToggle.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// The parents cc.MenuItem and cc.Layer are registered in coreClasses. MenuItemFont and
// MenuItemImage add no methods of their own; their rows name cc.MenuItemLabel and
// cc.MenuItemSprite as parents, which hold getLabel/setLabel and the image and selection methods.
// The toggle's index getter and setter, getSelectedItem and addSubItem act on the toggle's
// sub-items. The LayerMultiplex row exposes switchTo, the enabled-layer getter and the layer
// count.
const GeneratedClass menuClasses[] = {
    {"MenuItemLabel",
     "cc.MenuItemLabel",
     "cc.MenuItem",
     typeid(MenuItemLabel),
     {{"getLabel", method<&MenuItemLabel::getLabel>}, {"setLabel", method<&MenuItemLabel::setLabel>}}},
    {"MenuItemFont", "cc.MenuItemFont", "cc.MenuItemLabel", typeid(MenuItemFont), {}},
    {"MenuItemAtlasFont",
     "cc.MenuItemAtlasFont",
     "cc.MenuItemLabel",
     typeid(MenuItemAtlasFont),
     {{"getItemHeight", method<&MenuItemAtlasFont::getItemHeight>}}},
    {"MenuItemSprite",
     "cc.MenuItemSprite",
     "cc.MenuItem",
     typeid(MenuItemSprite),
     {{"getNormalImage", method<&MenuItemSprite::getNormalImage>},
      {"getSelectedImage", method<&MenuItemSprite::getSelectedImage>},
      {"getDisabledImage", method<&MenuItemSprite::getDisabledImage>},
      {"selected", method<&MenuItemSprite::selected>},
      {"unselected", method<&MenuItemSprite::unselected>}}},
    {"MenuItemImage", "cc.MenuItemImage", "cc.MenuItemSprite", typeid(MenuItemImage), {}},
    {"MenuItemToggle",
     "cc.MenuItemToggle",
     "cc.MenuItem",
     typeid(MenuItemToggle),
     {{"getSelectedIndex", method<&MenuItemToggle::getSelectedIndex>},
      {"setSelectedIndex", method<&MenuItemToggle::setSelectedIndex>},
      {"getSelectedItem", method<&MenuItemToggle::getSelectedItem>},
      {"addSubItem", method<&MenuItemToggle::addSubItem>}}},
    {"LayerMultiplex",
     "cc.LayerMultiplex",
     "cc.Layer",
     typeid(LayerMultiplex),
     {{"switchTo", method<&LayerMultiplex::switchTo>},
      {"getEnabledLayer", method<&LayerMultiplex::getEnabledLayer>},
      {"getLayerCount", method<&LayerMultiplex::getLayerCount>}}},
};

} // namespace

// Called from register_generated_core_module after the action classes and before the drawing
// classes.
int register_generated_core_menu_classes(lua_State* L) {
    register_generated_classes(L, "cc", menuClasses);
    // The result is the constant 1.
    return 1;
}
