// The "sp" classes of the engine's skeleton animation module.

#include "engine/spine/SkeletonAnimation.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace spine;
using namespace cocos2d::binding;

namespace {

// renderer:setBlendFunc({src = ..., dst = ...})
int renderer_setBlendFunc(lua_State* L) {
    // receiver raises "invalid 'cobj' in function '<name>'" when argument 1 is not a usable
    // SkeletonRenderer, so the code below always has a renderer.
    SkeletonRenderer* renderer = receiver<SkeletonRenderer>(L);
    cocos2d::BlendFunc blend{};
    // The table is argument 2 because argument 1 is the renderer. counted<1> has already checked
    // for exactly one argument besides it, so a failure here means the table cannot be read, and
    // it is raised as invalid arguments naming this function.
    if (!read_blend_func(L, 2, &blend, function_name(L)))
        return raise_invalid_arguments(L, function_name(L));
    renderer->setBlendFunc(blend);
    return 0;
}

int renderer_getBlendFunc(lua_State* L) {
    // Pushes the blend function back as one Lua value, hence the single result.
    push_blend_func(L, receiver<SkeletonRenderer>(L)->getBlendFunc());
    return 1;
}

// Each entry gives the short name, the Lua class name, the parent's Lua name, the C++ type and the
// rows. sp.SkeletonAnimation names sp.SkeletonRenderer as its parent.
const GeneratedClass spineClasses[] = {
    {"SkeletonRenderer",
     "sp.SkeletonRenderer",
     "cc.Node",
     typeid(SkeletonRenderer),
     {{"setBlendFunc", counted<1, renderer_setBlendFunc>},
      {"getBlendFunc", counted<0, renderer_getBlendFunc>},
      {"getAtlasFile", method<&SkeletonRenderer::getAtlasFile>}}},
    {"SkeletonAnimation",
     "sp.SkeletonAnimation",
     "sp.SkeletonRenderer",
     typeid(SkeletonAnimation),
     {{"setTimeScale", method<&SkeletonAnimation::setTimeScale>},
      {"getTimeScale", method<&SkeletonAnimation::getTimeScale>},
      {"clearTracks", method<&SkeletonAnimation::clearTracks>},
      {"clearTrack", remove_by_id<&SkeletonAnimation::clearTrack>}}},
};

} // namespace

int register_generated_spine_module(lua_State* L) {
    register_generated_classes(L, "sp", spineClasses);
    return 1;
}
