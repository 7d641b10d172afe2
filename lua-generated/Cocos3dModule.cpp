// The "cc" classes of the engine's 3D module.

#include "engine/3d/Bundle3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Terrain.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Sprite3D::create is overloaded, so &Sprite3D::create alone names no single function. A plain
// wrapper for each overload gives by_count one pointer per arity: create(model) or create(model,
// texture).
Sprite3D* createSprite(const std::string& modelPath) {
    return Sprite3D::create(modelPath);
}

Sprite3D* createTexturedSprite(const std::string& modelPath, const std::string& texturePath) {
    return Sprite3D::create(modelPath, texturePath);
}

// Sprite3D and Terrain name "cc.Node" as their parent. Bundle3D has no parent and no methods.
// Sprite3D's blend pair is bound through its own member pointers, not the generated_setBlendFunc
// templates.
const GeneratedClass classes3d[] = {
    {"Sprite3D",
     "cc.Sprite3D",
     "cc.Node",
     typeid(Sprite3D),
     {{"create", by_count<Method<&createSprite>, Method<&createTexturedSprite>>},
      {"setBlendFunc", method<&Sprite3D::setBlendFunc>},
      {"getBlendFunc", method<&Sprite3D::getBlendFunc>}}},
    {"Terrain",
     "cc.Terrain",
     "cc.Node",
     typeid(Terrain),
     {{"getMaxHeight", method<&Terrain::getMaxHeight>},
      {"getMinHeight", method<&Terrain::getMinHeight>},
      {"getChunkSize", method<&Terrain::getChunkSize>},
      {"getMapScale", method<&Terrain::getMapScale>},
      {"getSkirtHeightRatio", method<&Terrain::getSkirtHeightRatio>},
      {"getAlphaMapSrc", method<&Terrain::getAlphaMapSrc>},
      {"getDetailMapAmount", method<&Terrain::getDetailMapAmount>},
      {"getCrackFixedType", method<&Terrain::getCrackFixedType>}}},
    {"Bundle3D", "cc.Bundle3D", "", typeid(Bundle3D), {}},
};

} // namespace

// Puts the three classes of classes3d into the "cc" namespace.
int register_generated_3d_module(lua_State* L) {
    register_generated_classes(L, "cc", classes3d);
    return 1;
}
