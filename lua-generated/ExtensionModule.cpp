// The "cc" classes of the engine's extension module: scroll and table views, controls, the
// assets managers and 3D particle systems.

#include "engine/extension/AssetsManager.h"
#include "engine/extension/AssetsManagerEx.h"
#include "engine/extension/ControlButton.h"
#include "engine/extension/Particle3D.h"
#include "engine/extension/TableView.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using namespace cocos2d::binding;

namespace {

// Bases come before the classes that derive from them: ScrollView before TableView, and Control
// before ControlButton. EventListenerAssetsManagerEx and ParticlePool have no methods, but they
// are still declared to tolua++ and recorded, so their Lua types exist. ScrollView's create picks
// between no arguments and (size, node) by count, and ControlButton's between none and two strings
// plus a float. TableView binds only its no-argument create. AssetsManager sits under cc.Node,
// AssetsManagerEx directly under cc.Ref, and its event under cc.EventCustom.
const GeneratedClass extensionClasses[] = {
    {"ScrollView",
     "cc.ScrollView",
     "cc.Layer",
     typeid(ScrollView),
     {{"create", by_count<Method<overload<ScrollView*()>(&ScrollView::create)>,
                          Method<overload<ScrollView*(const Size&, Node*)>(&ScrollView::create)>>},
      {"getZoomScale", method<&ScrollView::getZoomScale>},
      {"setZoomScale", method<&ScrollView::setZoomScale>},
      {"getContentOffset", method<&ScrollView::getContentOffset>},
      {"setContentOffset", method<&ScrollView::setContentOffset>},
      {"getViewSize", method<&ScrollView::getViewSize>},
      {"setViewSize", method<&ScrollView::setViewSize>},
      {"getContainer", method<&ScrollView::getContainer>}}},
    {"TableView",
     "cc.TableView",
     "cc.ScrollView",
     typeid(TableView),
     {{"create", method<overload<TableView*()>(&TableView::create)>},
      {"reloadData", method<&TableView::reloadData>},
      {"dequeueCell", method<&TableView::dequeueCell>},
      {"cellAtIndex", method<&TableView::cellAtIndex>}}},
    {"TableViewCell",
     "cc.TableViewCell",
     "cc.Node",
     typeid(TableViewCell),
     {{"create", method<&TableViewCell::create>},
      {"getIdx", method<&TableViewCell::getIdx>},
      {"setIdx", method<&TableViewCell::setIdx>}}},
    {"Control",
     "cc.Control",
     "cc.Layer",
     typeid(Control),
     {{"create", method<&Control::create>},
      {"sendActionsForControlEvents", method<&Control::sendActionsForControlEvents>},
      {"setEnabled", method<&Control::setEnabled>},
      {"isEnabled", method<&Control::isEnabled>},
      {"setSelected", method<&Control::setSelected>},
      {"isSelected", method<&Control::isSelected>},
      {"setHighlighted", method<&Control::setHighlighted>},
      {"isHighlighted", method<&Control::isHighlighted>},
      {"getState", method<&Control::getState>}}},
    {"ControlButton",
     "cc.ControlButton",
     "cc.Control",
     typeid(ControlButton),
     {{"create",
       by_count<
           Method<overload<ControlButton*()>(&ControlButton::create)>,
           Method<overload<ControlButton*(const std::string&, const std::string&, float)>(&ControlButton::create)>>}}},
    {"AssetsManager",
     "cc.AssetsManager",
     "cc.Node",
     typeid(AssetsManager),
     {{"create", method<&AssetsManager::create>},
      {"update", method<&AssetsManager::update>},
      {"isUpdating", method<&AssetsManager::isUpdating>},
      {"getVersion", method<&AssetsManager::getVersion>},
      {"deleteVersion", method<&AssetsManager::deleteVersion>}}},
    {"AssetsManagerEx",
     "cc.AssetsManagerEx",
     "cc.Ref",
     typeid(AssetsManagerEx),
     {{"create", method<&AssetsManagerEx::create>},
      {"checkUpdate", method<&AssetsManagerEx::checkUpdate>},
      {"getLocalVersion", method<&AssetsManagerEx::getLocalVersion>}}},
    {"EventAssetsManagerEx",
     "cc.EventAssetsManagerEx",
     "cc.EventCustom",
     typeid(EventAssetsManagerEx),
     {{"getEventCode", method<&EventAssetsManagerEx::getEventCode>},
      {"getMessage", method<&EventAssetsManagerEx::getMessage>},
      {"getPercent", method<&EventAssetsManagerEx::getPercent>},
      {"getAssetsManagerEx", method<&EventAssetsManagerEx::getAssetsManagerEx>}}},
    {"EventListenerAssetsManagerEx",
     "cc.EventListenerAssetsManagerEx",
     "cc.EventListenerCustom",
     typeid(EventListenerAssetsManagerEx),
     {}},
    {"ParticleSystem3D",
     "cc.ParticleSystem3D",
     "cc.Node",
     typeid(ParticleSystem3D),
     {{"create", method<&ParticleSystem3D::create>},
      {"startParticleSystem", method<&ParticleSystem3D::startParticleSystem>},
      {"stopParticleSystem", method<&ParticleSystem3D::stopParticleSystem>},
      {"setParticleQuota", method<&ParticleSystem3D::setParticleQuota>},
      {"getParticleQuota", method<&ParticleSystem3D::getParticleQuota>},
      {"setParticleLife", method<&ParticleSystem3D::setParticleLife>},
      {"setParticleVelocity", method<&ParticleSystem3D::setParticleVelocity>},
      {"emitParticles", method<&ParticleSystem3D::emitParticles>}}},
    {"ParticlePool", "cc.ParticlePool", "cc.Ref", typeid(ParticlePool), {}},
};

} // namespace

int register_generated_extension_module(lua_State* L) {
    // All eleven classes go into the "cc" table, next to the core classes they name as bases, such
    // as cc.Layer, cc.Node and cc.Ref.
    register_generated_classes(L, "cc", extensionClasses);
    // The stack is left unchanged, so the one value returned is the table that was on top before
    // the call.
    return 1;
}
