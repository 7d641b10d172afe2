/*
 * Lua constructors and methods for menus, menu items and layer multiplexes that take variable
 * argument lists, plus tap handler registration for menu items. Each function reads its arguments
 * from index 2 on, index 1 being the receiver or class table, and pushes any object it creates as
 * its one result. The functions are gathered in per-class FunctionRow tables, each wrapped in
 * guarded, counted or counted_between. Each extend_ function hands one table to extend_class under
 * its Lua class name.
 */
#include "manual/core/MenuExtensions.h"

#include "engine/2d/LayerMultiplex.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemLabel.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/2d/MenuItemToggle.h"
#include "lua-host/conversions/ValueConversions.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/core/ClassExtension.h"
#include "manual/core/ObjectArguments.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Texts for the count errors raised through raise_count. The align texts are template arguments of
// menu_align, which is why they are constexpr objects at namespace scope.
constexpr CountText kMenuCreateCount{"create", "\n"};
constexpr CountText kAlignInRowsCount{"'alignItemsInRows' has", "\n", false,
                                      " in tolua_cocos2dx_Menu_alignItemsInRows"};
constexpr CountText kAlignInColumnsCount{"'alignItemsInColumns' has", "\n", false,
                                         " in tolua_cocos2dx_Menu_alignItemsInColumns"};

// A text argument: a string, a number's text, and the empty text for anything else.
std::string text_or_empty(lua_State* L, int index) {
    // lua_isstring also accepts numbers, so MenuItemFont:create(12) uses the text "12".
    return lua_isstring(L, index) ? lua_tostring(L, index) : std::string();
}

// cc.Menu:create(item, ...): the menu items among the arguments, in order.
int menu_create(lua_State* L) {
    // Only an empty stack raises here. Otherwise arguments that are not menu items are dropped,
    // and Menu::create is used only when nothing follows index 1, so arguments that are all
    // non-items give a menu built from an empty array.
    if (lua_gettop(L) < 1)
        return raise_count(L, kMenuCreateCount, function_name(L), argument_count(L), 0);
    Vector<MenuItem*> items;
    append_object_arguments(L, &items);
    push_value(L, argument_count(L) == 0 ? Menu::create() : Menu::createWithArray(items));
    return 1;
}

// menu:alignItemsInRows(n, ...) / menu:alignItemsInColumns(n, ...)
template <void (Menu::*Align)(const ValueVector&), const CountText& Text>
int menu_align(lua_State* L) {
    // Align is the Menu member that takes the whole list, and Text is its count message. The
    // values are read from index 2 on, so menu:alignItemsInRows(2, 3) passes {2, 3}. If they do
    // not read, nothing is aligned and no error is raised here.
    Menu* menu = receiver<Menu>(L);
    const int count = argument_count(L);
    if (count < 1)
        return raise_count(L, Text, function_name(L), count, 1);
    ValueVector values;
    if (read_variadic_value_vector(L, count, &values))
        (menu->*Align)(values);
    return 0;
}

int menuItem_registerScriptTapHandler(lua_State* L) {
    replace_script_handler(L, 2, receiver<MenuItem>(L), ScriptHandlerKind::MenuItemClick);
    return 0;
}

int menuItem_unregisterScriptTapHandler(lua_State* L) {
    ScriptHandlerMgr::getInstance()->unregisterScriptHandler(receiver<MenuItem>(L), ScriptHandlerKind::MenuItemClick);
    return 0;
}

int menuItemFont_create(lua_State* L) {
    push_value(L, MenuItemFont::create(text_or_empty(L, 2)));
    return 1;
}

// cc.MenuItemImage:create([normal, selected [, disabled]])
int menuItemImage_create(lua_State* L) {
    const int count = argument_count(L);
    // One argument, or more than three, raises; with two arguments the item gets no disabled
    // image.
    if (count != 0 && count != 2 && count != 3)
        return raise_count(L, kCountA, function_name(L), count, 0);
    MenuItemImage* item = nullptr;
    if (count == 0)
        item = MenuItemImage::create();
    else if (count == 2)
        item = MenuItemImage::create(text_or_empty(L, 2), text_or_empty(L, 3));
    else
        item = MenuItemImage::create(text_or_empty(L, 2), text_or_empty(L, 3), text_or_empty(L, 4));
    push_value(L, item);
    return 1;
}

int menuItemLabel_create(lua_State* L) {
    push_value(L, MenuItemLabel::create(argument<Node*>(L, 2)));
    return 1;
}

// cc.MenuItemSprite:create(normal, selected [, disabled])
int menuItemSprite_create(lua_State* L) {
    const int count = argument_count(L);
    if (count != 2 && count != 3)
        return raise_count(L, kCountA, function_name(L), count, 3);
    Node* normal = argument<Node*>(L, 2);
    Node* selected = argument<Node*>(L, 3);
    // With only two arguments the disabled node is null.
    Node* disabled = count == 3 ? argument<Node*>(L, 4) : nullptr;
    push_value(L, MenuItemSprite::create(normal, selected, disabled));
    return 1;
}

// cc.MenuItemToggle:create(item, ...): the menu items among the arguments, the first selected.
int menuItemToggle_create(lua_State* L) {
    // A toggle that cannot be created gives no result at all rather than nil. Sub-items are added
    // in argument order, so index 0 is the first menu item given, and setSelectedIndex selects it.
    MenuItemToggle* toggle = MenuItemToggle::create();
    if (!toggle)
        return 0;
    Vector<MenuItem*> items;
    append_object_arguments(L, &items);
    for (MenuItem* item : items)
        toggle->addSubItem(item);
    toggle->setSelectedIndex(0);
    push_value(L, toggle);
    return 1;
}

// cc.LayerMultiplex:create(layer, ...)
int layerMultiplex_create(lua_State* L) {
    Vector<Ref*> objects;
    // This object list only checks that every argument reads as an object, and any that does not
    // raises the error. The layers themselves are collected again below.
    if (!read_variadic_object_vector(L, argument_count(L), &objects))
        return raise_text(L, "error in tolua_cocos2dx_LayerMultiplex_create \n");
    // Only layers are taken; another object is never used as a layer.
    Vector<Layer*> layers;
    append_object_arguments(L, &layers);
    push_value(L, LayerMultiplex::createWithArray(layers));
    return 1;
}

// Rows wrapped in guarded check their counts inside the function; the others state the count in
// the wrapper, with kAnyCount leaving the upper bound open.
const FunctionRow menuRows[] = {
    {"create", guarded<menu_create>},
    {"alignItemsInRows", guarded<menu_align<&Menu::alignItemsInRowsWithArray, kAlignInRowsCount>>},
    {"alignItemsInColumns", guarded<menu_align<&Menu::alignItemsInColumnsWithArray, kAlignInColumnsCount>>},
};
const FunctionRow menuItemRows[] = {
    {"registerScriptTapHandler", counted<1, menuItem_registerScriptTapHandler>},
    {"unregisterScriptTapHandler", counted<0, menuItem_unregisterScriptTapHandler>},
};
const FunctionRow menuItemFontRows[] = {{"create", counted<1, menuItemFont_create>}};
const FunctionRow menuItemImageRows[] = {{"create", guarded<menuItemImage_create>}};
const FunctionRow menuItemLabelRows[] = {{"create", counted<1, menuItemLabel_create>}};
const FunctionRow menuItemSpriteRows[] = {{"create", guarded<menuItemSprite_create>}};
const FunctionRow menuItemToggleRows[] = {{"create", counted_between<1, kAnyCount, menuItemToggle_create>}};
const FunctionRow layerMultiplexRows[] = {{"create", counted_between<1, kAnyCount, layerMultiplex_create>}};

} // namespace

// Each extend_ function adds one row table to the named Lua class.
void extend_MenuItem(lua_State* L) {
    extend_class(L, "cc.MenuItem", menuItemRows);
}

void extend_MenuItemImage(lua_State* L) {
    extend_class(L, "cc.MenuItemImage", menuItemImageRows);
}

void extend_MenuItemLabel(lua_State* L) {
    extend_class(L, "cc.MenuItemLabel", menuItemLabelRows);
}

void extend_MenuItemFont(lua_State* L) {
    extend_class(L, "cc.MenuItemFont", menuItemFontRows);
}

void extend_MenuItemSprite(lua_State* L) {
    extend_class(L, "cc.MenuItemSprite", menuItemSpriteRows);
}

void extend_MenuItemToggle(lua_State* L) {
    extend_class(L, "cc.MenuItemToggle", menuItemToggleRows);
}

void extend_Menu(lua_State* L) {
    extend_class(L, "cc.Menu", menuRows);
}

void extend_LayerMultiplex(lua_State* L) {
    extend_class(L, "cc.LayerMultiplex", layerMultiplexRows);
}
