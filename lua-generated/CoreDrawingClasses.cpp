// The "cc" classes of drawing, shaders, textures, sprite batches, polygons and tile maps, and the
// blend-function methods of every node kind that has one.

#include "engine/2d/AtlasNode.h"
#include "engine/2d/AutoPolygon.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/MotionStreak.h"
#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/TMXLayer.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/base/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "lua-generated/BlendFuncSetters.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"
#include "lua-host/conversions/TextRecordConversions.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// label:getTTFConfig() -> configuration table
int label_getTTFConfig(lua_State* L) {
    // The TTF configuration is a plain record, not a registered object, so push_ttf_config
    // converts it into a script value. The row wraps this function in counted<0, ...>, so the
    // function reads nothing beyond its receiver.
    push_ttf_config(L, receiver<Label>(L)->getTTFConfig());
    return 1;
}

// The blend-function pair of a class, then its other methods.
template <class C>
std::vector<FunctionRow> blending(std::initializer_list<FunctionRow> others) {
    // Each class gets its own generated_setBlendFunc<C> and generated_getBlendFunc<C>
    // instantiation, so the pair acts on C. For example, blending<Sprite>({getTextureRect}) yields
    // the rows setBlendFunc, getBlendFunc and getTextureRect, in that order.
    std::vector<FunctionRow> rows{{"setBlendFunc", generated_setBlendFunc<C>},
                                  {"getBlendFunc", generated_getBlendFunc<C>}};
    // The caller's rows are copied after the pair. An empty list, as LayerColor passes, leaves
    // just the two blend rows.
    rows.insert(rows.end(), others);
    // Returned by value, and the GeneratedClass row takes the vector as its method list.
    return rows;
}

// Most node kinds take their rows from blending<>. ParticleSystemQuad lists only
// getTotalParticles, and its blend pair is on its parent row cc.ParticleSystem. addImage is
// overloaded, so overload<Texture2D*(const std::string&)> names the file-path form; a bare
// &TextureCache::addImage could not be resolved. Director and Label appear in other tables too,
// and these rows add getTextureCache and the Label getters. PolygonInfo and AutoPolygon have no
// parent and no methods.
const GeneratedClass drawingClasses[] = {
    {"Director", "cc.Director", "cc.Ref", typeid(Director), {{"getTextureCache", method<&Director::getTextureCache>}}},
    {"Sprite", "cc.Sprite", "cc.Node", typeid(Sprite),
     blending<Sprite>({{"getTextureRect", method<&Sprite::getTextureRect>}})},
    {"DrawNode", "cc.DrawNode", "cc.Node", typeid(DrawNode),
     blending<DrawNode>({{"getVertexCount", method<&DrawNode::getVertexCount>}})},
    {"LayerColor", "cc.LayerColor", "cc.Layer", typeid(LayerColor), blending<LayerColor>({})},
    {"AtlasNode", "cc.AtlasNode", "cc.Node", typeid(AtlasNode),
     blending<AtlasNode>({{"create", method<&AtlasNode::create>}})},
    {"MotionStreak", "cc.MotionStreak", "cc.Node", typeid(MotionStreak),
     blending<MotionStreak>({{"create", method<&MotionStreak::create>}})},
    {"ParticleSystem", "cc.ParticleSystem", "cc.Node", typeid(ParticleSystem),
     blending<ParticleSystem>({{"create", method<&ParticleSystem::create>}})},
    {"ParticleSystemQuad",
     "cc.ParticleSystemQuad",
     "cc.ParticleSystem",
     typeid(ParticleSystemQuad),
     {{"getTotalParticles", method<&ParticleSystemQuad::getTotalParticles>}}},
    {"ParticleBatchNode", "cc.ParticleBatchNode", "cc.Node", typeid(ParticleBatchNode),
     blending<ParticleBatchNode>({{"create", method<&ParticleBatchNode::create>}})},
    {"SpriteBatchNode", "cc.SpriteBatchNode", "cc.Node", typeid(SpriteBatchNode),
     blending<SpriteBatchNode>({{"create", method<&SpriteBatchNode::create>}})},
    {"Label",
     "cc.Label",
     "cc.Node",
     typeid(Label),
     {{"getTTFConfig", counted<0, label_getTTFConfig>},
      {"getHorizontalAlignment", method<&Label::getHorizontalAlignment>},
      {"getVerticalAlignment", method<&Label::getVerticalAlignment>},
      {"getDimensions", method<&Label::getDimensions>}}},
    {"GLProgram", "cc.GLProgram", "cc.Ref", typeid(GLProgram), {{"use", method<&GLProgram::use>}}},
    {"GLProgramState",
     "cc.GLProgramState",
     "cc.Ref",
     typeid(GLProgramState),
     {{"create", method<&GLProgramState::create>},
      {"getVertexAttribCount", method<&GLProgramState::getVertexAttribCount>}}},
    {"Texture2D",
     "cc.Texture2D",
     "cc.Ref",
     typeid(Texture2D),
     {{"getName", method<&Texture2D::getName>},
      {"getPixelsWide", method<&Texture2D::getPixelsWide>},
      {"getPixelsHigh", method<&Texture2D::getPixelsHigh>}}},
    {"TextureCache",
     "cc.TextureCache",
     "cc.Ref",
     typeid(TextureCache),
     {{"addImage", method<overload<Texture2D*(const std::string&)>(&TextureCache::addImage)>},
      {"getTextureForKey", method<&TextureCache::getTextureForKey>}}},
    {"PolygonInfo", "cc.PolygonInfo", "", typeid(PolygonInfo), {}},
    {"AutoPolygon", "cc.AutoPolygon", "", typeid(AutoPolygon), {}},
    {"TMXLayer",
     "cc.TMXLayer",
     "cc.Node",
     typeid(TMXLayer),
     {{"getLayerName", method<&TMXLayer::getLayerName>}, {"getLayerSize", method<&TMXLayer::getLayerSize>}}},
    {"TMXTiledMap",
     "cc.TMXTiledMap",
     "cc.Node",
     typeid(TMXTiledMap),
     {{"create", method<&TMXTiledMap::create>},
      {"createWithXML", method<&TMXTiledMap::createWithXML>},
      {"getLayer", method<&TMXTiledMap::getLayer>},
      {"getMapSize", method<&TMXTiledMap::getMapSize>}}},
};

} // namespace

// Called from register_generated_core_module after the menu classes and before the platform and
// animation classes.
int register_generated_core_drawing_classes(lua_State* L) {
    register_generated_classes(L, "cc", drawingClasses);
    // The result is the constant 1.
    return 1;
}
