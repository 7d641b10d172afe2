// The "ccexp" classes of the engine's experimental module.

#include "engine/experimental/TMXLayer.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using cocos2d::experimental::TMXLayer;
using cocos2d::experimental::TMXTileFlags;

namespace {

// The Lua type is "ccexp.TMXLayer" but its base is "cc.Node". Types are named in full, so a base
// may live in another module's table. The two setTileGID overloads differ only by the trailing
// TMXTileFlags: two arguments against three.
const GeneratedClass experimentalClasses[] = {
    {"TMXLayer",
     "ccexp.TMXLayer",
     "cc.Node",
     typeid(TMXLayer),
     {{"create", method<&TMXLayer::create>},
      {"getLayerSize", method<&TMXLayer::getLayerSize>},
      {"setTileGID",
       by_count<Method<overload<void(std::uint32_t, const Vec2&)>(&TMXLayer::setTileGID)>,
                Method<overload<void(std::uint32_t, const Vec2&, TMXTileFlags)>(&TMXLayer::setTileGID)>>}}},
};

} // namespace

int register_generated_experimental_module(lua_State* L) {
    // TMXLayer goes under "ccexp", which is created in the top table when missing.
    register_generated_classes(L, "ccexp", experimentalClasses);
    return 1;
}
