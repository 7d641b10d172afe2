// The "cc" classes of the engine's extension module: scroll and table views.

#include "engine/extension/TableView.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d::extension;
using namespace cocos2d::binding;

namespace {

const GeneratedClass extensionClasses[] = {
    {"ScrollView",
     "cc.ScrollView",
     "cc.Layer",
     typeid(ScrollView),
     {{"create", method<&ScrollView::create>},
      {"getZoomScale", method<&ScrollView::getZoomScale>},
      {"setZoomScale", method<&ScrollView::setZoomScale>}}},
    {"TableView",
     "cc.TableView",
     "cc.ScrollView",
     typeid(TableView),
     {{"create", method<&TableView::create>}, {"cellAtIndex", method<&TableView::cellAtIndex>}}},
    {"TableViewCell",
     "cc.TableViewCell",
     "cc.Node",
     typeid(TableViewCell),
     {{"create", method<&TableViewCell::create>},
      {"getIdx", method<&TableViewCell::getIdx>},
      {"setIdx", method<&TableViewCell::setIdx>}}},
};

} // namespace

int register_generated_extension_module(lua_State* L) {
    register_generated_classes(L, "cc", extensionClasses);
    return 1;
}
