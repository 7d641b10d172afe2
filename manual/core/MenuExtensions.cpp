#include "manual/core/MenuExtensions.h"

void extend_MenuItem(lua_State*) {}

void extend_MenuItemImage(lua_State*) {}

void extend_MenuItemLabel(lua_State*) {}

void extend_MenuItemFont(lua_State*) {}

void extend_MenuItemSprite(lua_State*) {}

void extend_MenuItemToggle(lua_State*) {}

void extend_Menu(lua_State*) {}

void extend_LayerMultiplex(lua_State*) {}
