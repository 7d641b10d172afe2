/*
 * Bridges builder files to Lua. It creates readers, loads node graphs, names the Lua type of a
 * loaded object through an ordered table of dynamic_cast tests, and maps node callbacks to handler
 * kinds. setCallback stores no handler itself: it calls the given keepHandler once for each kind
 * that applies to the node.
 */
#include "manual/builder/CCBProxy.h"

#include <typeinfo>

#include "engine/2d/Label.h"
#include "engine/2d/LayerGradient.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemAtlasFont.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/2d/MenuItemToggle.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Types.h"
#include "engine/builder/CCBReader.h"
#include "engine/builder/NodeLoaderLibrary.h"
#include "engine/extension/ControlButton.h"
#include "engine/ui/Scale9Sprite.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"

using namespace cocos2d;

namespace {

template <class T>
bool is_a(const Ref* object) {
    return dynamic_cast<const T*>(object) != nullptr;
}

// A row pairs a type test with the Lua type name reported when that test passes.
struct TypeNameRow {
    bool (*matches)(const Ref*);
    const char* luaType;
};

// The first matching row names the object: derived classes come before their bases.
const TypeNameRow kTypeNames[] = {
    {is_a<Label>, "cc.Label"},
    {is_a<Sprite>, "cc.Sprite"},
    {is_a<extension::ControlButton>, "cc.ControlButton"},
    {is_a<LayerGradient>, "cc.LayerGradient"},
    {is_a<LayerColor>, "cc.LayerColor"},
    {is_a<ui::Scale9Sprite>, "ccui.Scale9Sprite"},
    {is_a<Menu>, "cc.Menu"},
    {is_a<MenuItemAtlasFont>, "cc.MenuItemAtlasFont"},
    {is_a<MenuItemFont>, "cc.MenuItemFont"},
    {is_a<MenuItemLabel>, "cc.MenuItemLabel"},
    {is_a<MenuItemImage>, "cc.MenuItemImage"},
    {is_a<MenuItemToggle>, "cc.MenuItemToggle"},
    {is_a<MenuItemSprite>, "cc.MenuItemSprite"},
    {is_a<MenuItem>, "cc.MenuItem"},
    {is_a<Layer>, "cc.Layer"},
    {is_a<__String>, "cc.String"},
    {is_a<ParticleSystemQuad>, "cc.ParticleSystemQuad"},
};

} // namespace

CCBProxy* CCBProxy::create() {
    return autoreleased(new (std::nothrow) CCBProxy(), [](CCBProxy* proxy) { return proxy->init(); });
}

CCBProxy::~CCBProxy() = default;

cocosbuilder::CCBReader* CCBProxy::createCCBReader() {
    auto* reader = new (std::nothrow) cocosbuilder::CCBReader(cocosbuilder::NodeLoaderLibrary::getInstance());
    // The reader goes into the autorelease pool; a null from the nothrow new is returned as it is.
    if (reader)
        reader->autorelease();
    return reader;
}

Node* CCBProxy::readCCBFromFile(const char* fileName, cocosbuilder::CCBReader* reader, bool setOwner) {
    // A null reader, or a null or empty name, yields null without reading anything.
    if (!reader || !fileName || !*fileName)
        return nullptr;
    // With setOwner the proxy is passed as the graph's owner; otherwise the graph gets no owner.
    return reader->readNodeGraphFromFile(fileName, setOwner ? this : nullptr);
}

const char* CCBProxy::getNodeTypeName(Ref* node) const {
    if (!node)
        return nullptr;
    for (const TypeNameRow& row : kTypeNames) {
        if (row.matches(node))
            return row.luaType;
    }
    // An object that no row matches reads as "No Support", not null; null comes only from a null
    // node.
    return "No Support";
}

void CCBProxy::setCallback(Node* node, const std::function<void(Ref*, ScriptHandlerKind)>& keepHandler,
                           int controlEvents) {
    // A menu item gets one click handler and ignores controlEvents.
    if (dynamic_cast<MenuItem*>(node)) {
        keepHandler(node, ScriptHandlerKind::MenuItemClick);
        return;
    }
    if (!dynamic_cast<extension::Control*>(node))
        return;
    // Bit n of controlEvents selects handler kind ControlEventFirst + n. For example,
    // controlEvents 5 (bits 0 and 2) keeps ControlEventFirst and ControlEventFirst + 2, and bits
    // from kEventTypeCount up are ignored.
    for (int bit = 0; bit < extension::Control::kEventTypeCount; ++bit) {
        if (controlEvents & (1 << bit)) {
            const auto kind =
                static_cast<ScriptHandlerKind>(static_cast<int>(ScriptHandlerKind::ControlEventFirst) + bit);
            keepHandler(node, kind);
        }
    }
}
