#pragma once

#include <functional>

#include "engine/2d/Layer.h"
#include "lua-host/handlers/ScriptHandlerKind.h"

namespace cocosbuilder {
class CCBReader;
} // namespace cocosbuilder

// The owner a script gives the files it reads with the builder's reader (a script cannot
// subclass the owner in Lua): it makes readers, reads files, names the Lua type of a node it
// got back, and connects menu items and controls of the file to Lua handlers.
class CCBProxy : public cocos2d::Layer {
public:
    // Autoreleased; null when out of memory or when the layer does not initialise.
    static CCBProxy* create();
    ~CCBProxy() override;

    // A reader over the shared node loader library; autoreleased.
    cocosbuilder::CCBReader* createCCBReader();
    // Null without a reader or a name; with setOwner the proxy is the file's owner.
    cocos2d::Node* readCCBFromFile(const char* fileName, cocosbuilder::CCBReader* reader, bool setOwner);
    // The Lua type name of the object's class, by the first class it is an instance of in a
    // fixed order (specific classes before their bases); "No Support" outside it; null for null.
    const char* getNodeTypeName(cocos2d::Ref* node) const;
    // Connects the node to Lua handlers through `keepHandler`, called once per handler kind: a
    // menu item gets one for its clicks; a control one for each of the event bits 0 to 8 set in
    // `controlEvents`, so that unregistering one kind of event leaves the others' handlers alive.
    // Other nodes (and null) take none.
    void setCallback(cocos2d::Node* node,
                     const std::function<void(cocos2d::Ref*, cocos2d::ScriptHandlerKind)>& keepHandler,
                     int controlEvents);

protected:
    CCBProxy() = default;
};
