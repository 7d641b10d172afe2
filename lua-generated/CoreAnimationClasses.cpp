// The "cc" classes of frame animations: SpriteFrame and Animation.

#include "engine/2d/Animation.h"
#include "engine/2d/SpriteFrame.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Taking the address of Animation::createWithSpriteFrames gives its full parameter list. These two
// wrappers give one- and two-argument forms, and the parameters they leave out take the defaults
// declared on Animation.
Animation* animation_of_frames(const Vector<SpriteFrame*>& frames) {
    return Animation::createWithSpriteFrames(frames);
}

// Passes the delay through and leaves any later parameters at their defaults.
Animation* animation_of_frames_with_delay(const Vector<SpriteFrame*>& frames, float delay) {
    return Animation::createWithSpriteFrames(frames, delay);
}

// The three entries given to by_count take, in order, only the frames, the frames and a delay, and
// the full parameter list of createWithSpriteFrames. That is how one script name covers the
// shorter calls.
const GeneratedClass animationClasses[] = {
    {"SpriteFrame",
     "cc.SpriteFrame",
     "cc.Ref",
     typeid(SpriteFrame),
     {{"create", method<&SpriteFrame::create>},
      {"getTextureFileName", method<&SpriteFrame::getTextureFileName>},
      {"getRect", method<&SpriteFrame::getRect>}}},
    {"Animation",
     "cc.Animation",
     "cc.Ref",
     typeid(Animation),
     {{"createWithSpriteFrames", by_count<Method<&animation_of_frames>, Method<&animation_of_frames_with_delay>,
                                          Method<&Animation::createWithSpriteFrames>>},
      {"getSpriteFrames", method<&Animation::getSpriteFrames>},
      {"getDelayPerUnit", method<&Animation::getDelayPerUnit>},
      {"getLoops", method<&Animation::getLoops>},
      {"getTotalDelayUnits", method<&Animation::getTotalDelayUnits>},
      {"getDuration", method<&Animation::getDuration>}}},
};

} // namespace

// Called from register_generated_core_module last, after the platform classes.
int register_generated_core_animation_classes(lua_State* L) {
    register_generated_classes(L, "cc", animationClasses);
    return 1;
}
