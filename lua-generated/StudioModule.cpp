// The "ccs" classes of the engine's studio module (armatures, their animations and bones,
// timelines and their frames, the GUI reader) and the scene loader "cc.CSLoader".

#include "engine/2d/Node.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/Armature.h"
#include "engine/studio/ArmatureDataManager.h"
#include "engine/studio/CSLoader.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Widget.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocostudio;
using namespace cocostudio::timeline;
using namespace cocos2d::binding;

namespace {

// animation:play(name [, durationTo [, loop]])
int animation_play(lua_State* L) {
    // argument_count leaves out the receiver. The name is at stack index 2, so a count of 2 means
    // durationTo is at index 3, and a count of 3 adds loop at index 4.
    const int count = argument_count(L);
    ArmatureAnimation* animation = receiver<ArmatureAnimation>(L);
    const std::string name = argument<std::string>(L, 2);
    // Arguments left out become -1. Example: animation:play("run", 5) has count 2, so durationTo
    // is 5 and loop is -1. counted_between<1, 3> has already rejected calls with fewer than one or
    // more than three arguments.
    const int durationTo = count >= 2 ? argument<int>(L, 3) : -1;
    const int loop = count >= 3 ? argument<int>(L, 4) : -1;
    animation->play(name, durationTo, loop);
    // Nothing is pushed, so Lua gets no results.
    return 0;
}

// reader:widgetFromJsonFile(file): the tree under its most derived registered class; "cc.Node"
// while the UI module's classes are not registered.
int reader_widgetFromJsonFile(lua_State* L) {
    GUIReader* reader = receiver<GUIReader>(L);
    const std::string file = argument<std::string>(L, 2);
    // file lives until the function returns, so its c_str() stays valid for this call.
    cocos2d::Node* widget = reader->widgetFromJsonFile(file.c_str());
    push_native_object(L, "cc.Node", widget);
    return 1;
}

// Each entry gives the short name, the Lua class name, the parent's Lua name, the C++ type and the
// rows. method<> rows take argument and result types from the member pointer, and create and
// getInstance bind static functions whose arguments follow the class. gotoFrameAndPlay picks its
// overload by argument count: timeline:gotoFrameAndPlay(0, true) has two arguments, so it runs the
// (int, bool) form. A count matching no form raises an error naming the first form's count.
// ActionTimelineCache has no parent name.
const GeneratedClass studioClasses[] = {
    {"Armature",
     "ccs.Armature",
     "cc.Node",
     typeid(Armature),
     {{"create", method<&Armature::create>},
      {"addBone", method<&Armature::addBone>},
      {"getBone", method<&Armature::getBone>},
      {"getAnimation", method<&Armature::getAnimation>}}},
    {"Bone", "ccs.Bone", "cc.Node", typeid(Bone), {{"create", method<&Bone::create>}}},
    {"ArmatureAnimation",
     "ccs.ArmatureAnimation",
     "cc.Ref",
     typeid(ArmatureAnimation),
     {{"play", counted_between<1, 3, animation_play>},
      {"stop", method<&ArmatureAnimation::stop>},
      {"pause", method<&ArmatureAnimation::pause>},
      {"resume", method<&ArmatureAnimation::resume>},
      {"isPlaying", method<&ArmatureAnimation::isPlaying>},
      {"isComplete", method<&ArmatureAnimation::isComplete>},
      {"getCurrentMovementID", method<&ArmatureAnimation::getCurrentMovementID>},
      {"getCurrentFrameIndex", method<&ArmatureAnimation::getCurrentFrameIndex>},
      {"setSpeedScale", method<&ArmatureAnimation::setSpeedScale>},
      {"getSpeedScale", method<&ArmatureAnimation::getSpeedScale>}}},
    {"ArmatureDataManager",
     "ccs.ArmatureDataManager",
     "cc.Ref",
     typeid(ArmatureDataManager),
     {{"getInstance", method<&ArmatureDataManager::getInstance>},
      {"addArmatureFileInfo", method<&ArmatureDataManager::addArmatureFileInfo>},
      {"removeArmatureData", method<&ArmatureDataManager::removeArmatureData>}}},
    {"ActionTimelineCache",
     "ccs.ActionTimelineCache",
     "",
     typeid(ActionTimelineCache),
     {{"createAction", method<&ActionTimelineCache::createAction>},
      {"removeAction", method<&ActionTimelineCache::removeAction>},
      {"purge", method<&ActionTimelineCache::purge>}}},
    {"ActionTimeline",
     "ccs.ActionTimeline",
     "cc.Action",
     typeid(ActionTimeline),
     {{"create", method<&ActionTimeline::create>},
      {"gotoFrameAndPlay", by_count<Method<overload<void(int)>(&ActionTimeline::gotoFrameAndPlay)>,
                                    Method<overload<void(int, bool)>(&ActionTimeline::gotoFrameAndPlay)>,
                                    Method<overload<void(int, int, bool)>(&ActionTimeline::gotoFrameAndPlay)>>},
      {"gotoFrameAndPause", method<&ActionTimeline::gotoFrameAndPause>},
      {"pause", method<&ActionTimeline::pause>},
      {"resume", method<&ActionTimeline::resume>},
      {"isPlaying", method<&ActionTimeline::isPlaying>},
      {"getCurrentFrame", method<&ActionTimeline::getCurrentFrame>},
      {"getDuration", method<&ActionTimeline::getDuration>},
      {"setTimeSpeed", method<&ActionTimeline::setTimeSpeed>},
      {"clearFrameEventCallFunc", method<&ActionTimeline::clearFrameEventCallFunc>}}},
    {"Frame",
     "ccs.Frame",
     "cc.Ref",
     typeid(Frame),
     {{"getFrameIndex", method<&Frame::getFrameIndex>}, {"getNodeName", method<&Frame::getNodeName>}}},
    {"EventFrame", "ccs.EventFrame", "ccs.Frame", typeid(EventFrame), {{"getEvent", method<&EventFrame::getEvent>}}},
    {"VisibleFrame",
     "ccs.VisibleFrame",
     "ccs.Frame",
     typeid(VisibleFrame),
     {{"isVisible", method<&VisibleFrame::isVisible>}}},
    {"GUIReader",
     "ccs.GUIReader",
     "cc.Ref",
     typeid(GUIReader),
     {{"getInstance", method<&GUIReader::getInstance>}, {"widgetFromJsonFile", counted<1, reader_widgetFromJsonFile>}}},
};

// cc.CSLoader gets a class with no rows and no parent. It is registered under "cc" rather than
// "ccs" by its own entry point below.
const GeneratedClass csloaderClasses[] = {
    {"CSLoader", "cc.CSLoader", "", typeid(cocos2d::CSLoader), {}},
};

} // namespace

// Registers only the studio table under "ccs". The loader's class needs
// register_generated_csloader_module as well, since neither function calls the other.
int register_generated_studio_module(lua_State* L) {
    register_generated_classes(L, "ccs", studioClasses);
    return 1;
}

int register_generated_csloader_module(lua_State* L) {
    register_generated_classes(L, "cc", csloaderClasses);
    return 1;
}
