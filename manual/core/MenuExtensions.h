#pragma once

// Menus, menu items and layer multiplexes built from variable argument lists.

struct lua_State;

void extend_MenuItem(lua_State* L);
void extend_MenuItemImage(lua_State* L);
void extend_MenuItemLabel(lua_State* L);
void extend_MenuItemFont(lua_State* L);
void extend_MenuItemSprite(lua_State* L);
void extend_MenuItemToggle(lua_State* L);
void extend_Menu(lua_State* L);
void extend_LayerMultiplex(lua_State* L);
