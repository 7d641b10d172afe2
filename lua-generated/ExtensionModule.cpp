// The "cc" classes of the engine's extension module: scroll and table views.

#include "engine/extension/TableView.h"
#include "lua-generated/GeneratedBindingKit.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d::extension;
using namespace generated;

namespace {

const GeneratedClass extensionClasses[] = {
    {"ScrollView", "cc.ScrollView", "cc.Layer", typeid(ScrollView),
     {{"create", create0<ScrollView>},
      {"getZoomScale", call0<&ScrollView::getZoomScale>},
      {"setZoomScale", call1<float, &ScrollView::setZoomScale>}}},
    {"TableView", "cc.TableView", "cc.ScrollView", typeid(TableView),
     {{"create", create0<TableView>}, {"cellAtIndex", query1<ssize_t, &TableView::cellAtIndex>}}},
    {"TableViewCell", "cc.TableViewCell", "cc.Node", typeid(TableViewCell),
     {{"create", create0<TableViewCell>},
      {"getIdx", call0<&TableViewCell::getIdx>},
      {"setIdx", call1<ssize_t, &TableViewCell::setIdx>}}},
};

} // namespace

int register_generated_extension_module(lua_State* L) {
    register_generated_classes(L, "cc", extensionClasses);
    return 1;
}
