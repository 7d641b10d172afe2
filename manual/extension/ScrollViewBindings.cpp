/*
 * Adds hand-written Lua methods to the scroll and table view classes. Script handlers are stored
 * in ScriptHandlerMgr against the view and a kind, and the Lua delegate and data-source bridges
 * look them up there when the engine calls back. Each bridge is created per call and parked in the
 * view's user object, or in a dictionary held there, so the view keeps it. The creation reference
 * is then dropped.
 */
#include "manual/extension/ExtensionModule.h"

#include <new>

#include <lua.hpp>

#include "engine/base/Types.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/handlers/ScriptHandlerArgument.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "manual/core/ClassExtension.h"
#include "manual/extension/TableViewBridges.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using namespace cocos2d::extension;

namespace {

// Script handler types 0-8 are the kinds 21-29.
constexpr int kViewKindOffset = static_cast<int>(ScriptHandlerKind::ScrollViewScroll);

// Texts for the argument-count errors of the methods below; '%s' receives the function's name.
constexpr CountText kScrollViewMethodCount{"'%s' function of ScrollView", "\n", true};
constexpr CountText kScrollViewCount{"%s function of ScrollView has", "\n"};
constexpr CountText kScrollViewUnregisterCount{"%s function of ScrollView  has", "\n"};
constexpr CountText kTableViewMethodCount{"'%s' function of TableView", "\n", true};

// view:registerScriptHandler(function, type), for scroll and table views.
int registerScriptHandler(lua_State* L) {
    // TableView derives from ScrollView, so both classes share this function and the handler is
    // stored against the view itself.
    ScrollView* self = receiver<ScrollView>(L);
    // The script's type is offset into the kind: type 6 becomes 21 + 6 = 27, the kind the data
    // source asks for cell sizes.
    const ScriptHandlerKind kind = handler_kind_argument(L, 3, function_name(L), kViewKindOffset);
    replace_script_handler(L, 2, static_cast<Ref*>(self), kind);
    return 0;
}

// view:unregisterScriptHandler(type)
int unregisterScriptHandler(lua_State* L) {
    ScrollView* self = receiver<ScrollView>(L);
    const ScriptHandlerKind kind = handler_kind_argument(L, 2, function_name(L), kViewKindOffset);
    ScriptHandlerMgr::getInstance()->unregisterScriptHandler(static_cast<Ref*>(self), kind);
    return 0;
}

// scrollView:setDelegate(): a new Lua delegate, also the view's user object.
int scrollView_setDelegate(lua_State* L) {
    ScrollView* self = receiver<ScrollView>(L);
    // With nothrow, a failed allocation makes the call do nothing instead of throwing through Lua.
    auto* delegate = new (std::nothrow) LuaScrollViewDelegate();
    if (!delegate)
        return 0;
    // The user object must take its reference before the release below, or dropping the creation
    // reference would free the delegate the view was just given.
    self->setUserObject(delegate);
    self->setDelegate(delegate);
    delegate->release();
    return 0;
}

constexpr char kDataSourceKey[] = "TableViewDataSource";
constexpr char kDelegateKey[] = "TableViewDelegate";

// Keeps `bridge` under `key` in the view's user-object dictionary, made when the view has no
// user object. A user object of another class is the script's own and stays untouched: the
// view itself keeps its bridges alive.
void keep_in_user_dictionary(TableView* view, Ref* bridge, const char* key) {
    Ref* userObject = view->getUserObject();
    // The dictionary is made only when the slot is empty, so a second bridge joins the first under
    // its own key.
    __Dictionary* dictionary = dynamic_cast<__Dictionary*>(userObject);
    if (!userObject) {
        dictionary = __Dictionary::create();
        view->setUserObject(dictionary);
    }
    if (dictionary)
        dictionary->setObject(bridge, key);
}

// cc.TableView:create(size [, container]) -> a table view whose rows come from its handlers.
int tableView_create(lua_State* L) {
    const int count = argument_count(L);
    Size size = Size::ZERO;
    // The count excludes the receiver, so argument 2 is the size and the container at 3 is read
    // only when two arguments were passed.
    read_size(L, 2, &size, "cc.TableView:create");
    Node* container = nullptr;
    if (count == 2 && !read_native_object(L, 3, "cc.Node", &container, function_name(L)))
        return raise_invalid_arguments(L, function_name(L));
    auto* source = new (std::nothrow) LUA_TableViewDataSource();
    TableView* view = TableView::create(source, size, container);
    // On failure the data source is released here, because nothing else holds it yet.
    if (!view) {
        if (source)
            source->release();
        return 0;
    }
    view->reloadData();
    // Stored before the release so the dictionary's reference keeps the source alive; a null
    // source from a failed allocation is skipped.
    if (source) {
        keep_in_user_dictionary(view, source, kDataSourceKey);
        source->release();
    }
    push_native_object(L, "cc.TableView", view);
    return 1;
}

// table:setDataSource() and table:setDelegate(): a new bridge, kept under `Key` in the user
// dictionary and handed to the view.
template <class Bridge, class Interface, void (TableView::*Set)(Interface*), const char* Key>
int tableView_setBridge(lua_State* L) {
    TableView* self = receiver<TableView>(L);
    auto* bridge = new (std::nothrow) Bridge();
    if (!bridge)
        return 0;
    // Same order as in tableView_create: the bridge is stored before the creation reference is
    // dropped.
    keep_in_user_dictionary(self, bridge, Key);
    (self->*Set)(bridge);
    bridge->release();
    return 0;
}

const FunctionRow scrollViewRows[] = {
    {"setDelegate", counted<0, scrollView_setDelegate, kScrollViewMethodCount>},
    {"registerScriptHandler", counted<2, registerScriptHandler, kScrollViewCount>},
    {"unregisterScriptHandler", counted<1, unregisterScriptHandler, kScrollViewUnregisterCount>},
};

// create takes one or two arguments; the handler methods reuse the scroll view functions with the
// default count text.
const FunctionRow tableViewRows[] = {
    {"create", counted_between<1, 2, tableView_create, kTableViewMethodCount>},
    {"setDataSource",
     counted<
         0,
         tableView_setBridge<LUA_TableViewDataSource, TableViewDataSource, &TableView::setDataSource, kDataSourceKey>,
         kTableViewMethodCount>},
    {"setDelegate",
     counted<0, tableView_setBridge<LUA_TableViewDelegate, TableViewDelegate, &TableView::setDelegate, kDelegateKey>,
             kTableViewMethodCount>},
    {"registerScriptHandler", counted<2, registerScriptHandler>},
    {"unregisterScriptHandler", counted<1, unregisterScriptHandler>},
};

} // namespace

void extend_ScrollView(lua_State* L) {
    extend_class(L, "cc.ScrollView", scrollViewRows);
}

void extend_TableView(lua_State* L) {
    extend_class(L, "cc.TableView", tableViewRows);
}
