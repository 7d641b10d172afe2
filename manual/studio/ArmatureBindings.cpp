// "ccs.ArmatureAnimation" callbacks, asynchronous loading of "ccs.ArmatureDataManager" and the
// movement-data flag of "ccs.Bone".

#include <lua.hpp>

#include "engine/base/data/Vector.h"
#include "engine/studio/Armature.h"
#include "engine/studio/ArmatureDataManager.h"
#include "lua-host/handlers/ScriptEventValues.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/FileNameArgument.h"
#include "manual/core/ClassExtension.h"
#include "manual/studio/LuaArmatureWrapper.h"
#include "manual/studio/StudioBindings.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using namespace cocostudio;

namespace {

// Texts that frame the argument-count error raised by the function each one names.
constexpr CountText kMovementCount{"'setMovementEventCallFunc' function of ArmatureAnimation has", "\n"};
constexpr CountText kFrameCount{"'setFrameEventCallFunc' function of ArmatureAnimation has", "\n"};
constexpr CountText kAsyncCount{"'addArmatureFileInfoAsync' function of ArmatureDataManager has", "\n"};
constexpr CountText kGetIgnoreCount{"'getIgnoreMovementBoneData' function of Bone  has", "\n"};
constexpr CountText kSetIgnoreCount{"'setIgnoreMovementBoneData' function of Bone  has", "\n"};

// A new wrapper holding the function at `index` as its handler (when it is a function), in a
// vector that keeps it for as long as a copy of the vector lives.
Vector<LuaArmatureWrapper*> wrapper_for(lua_State* L, int index) {
    // The function is registered before the wrapper exists; if creation fails, the id is released
    // so it does not stay registered with no owner.
    const int handler = toluafix_register_function(L, index);
    Vector<LuaArmatureWrapper*> kept;
    LuaArmatureWrapper* wrapper = LuaArmatureWrapper::create();
    if (!wrapper) {
        if (handler)
            toluafix_release_function(L, handler);
        return kept;
    }
    // Pushing into the vector retains the wrapper, so it outlives the autorelease pool for as long
    // as a copy of the vector lives.
    kept.pushBack(wrapper);
    // A zero id means the value at index was no function; the wrapper is still returned, just with
    // no handler registered against it.
    if (handler)
        ScriptHandlerMgr::getInstance()->registerScriptHandler(static_cast<Ref*>(wrapper), handler,
                                                               ScriptHandlerKind::ArmatureEvent);
    return kept;
}

// animation:setMovementEventCallFunc(function(armature, movementType, movementId) ... end)
int animation_setMovementEventCallFunc(lua_State* L) {
    ArmatureAnimation* animation = receiver<ArmatureAnimation>(L);
    // The lambda below captures this vector by value, which keeps the wrapper alive as long as the
    // callback object lives.
    const Vector<LuaArmatureWrapper*> kept = wrapper_for(L, 2);
    // An empty vector means the wrapper could not be made, so no callback is installed.
    if (kept.empty())
        return 0;
    animation->setMovementEventCallFunc([kept](Armature* armature, MovementEventType type, const std::string& id) {
        ArmatureMovementData movement{armature, static_cast<int>(type), id};
        // The wrapper is the vector's only element.
        send_armature_event(kept.at(0), static_cast<int>(ArmatureEventKind::Movement), &movement);
    });
    return 0;
}

// animation:setFrameEventCallFunc(function(bone, eventName, originFrame, currentFrame) ... end)
int animation_setFrameEventCallFunc(lua_State* L) {
    ArmatureAnimation* animation = receiver<ArmatureAnimation>(L);
    const Vector<LuaArmatureWrapper*> kept = wrapper_for(L, 2);
    if (kept.empty())
        return 0;
    animation->setFrameEventCallFunc([kept](Bone* bone, const std::string& name, int origin, int current) {
        ArmatureFrameData frame{bone, name, origin, current};
        send_armature_event(kept.at(0), static_cast<int>(ArmatureEventKind::Frame), &frame);
    });
    return 0;
}

// manager:addArmatureFileInfoAsync(config, function) or (image, plist, config, function)
int manager_addArmatureFileInfoAsync(lua_State* L) {
    const int count = argument_count(L);
    // The count leaves out the receiver: 2 is (config, function) and 4 is (image, plist, config,
    // function).
    if (count != 2 && count != 4)
        return raise_count(L, kAsyncCount, function_name(L), count, 2);
    ArmatureDataManager* manager = receiver<ArmatureDataManager>(L);
    std::vector<std::string> files;
    for (int index = 2; index <= count; ++index)
        files.push_back(file_name_argument(L, index));
    // The function always follows the last file name, at count + 1: index 3 or 5.
    const Vector<LuaArmatureWrapper*> kept = wrapper_for(L, count + 1);
    if (kept.empty())
        return 0;
    // The manager reports loading progress by calling this member on the wrapper, which is passed
    // as the target.
    const auto selector = static_cast<SEL_SCHEDULE>(&LuaArmatureWrapper::onAsyncLoadProgress);
    if (count == 2)
        manager->addArmatureFileInfoAsync(files[0], kept.at(0), selector);
    else
        manager->addArmatureFileInfoAsync(files[0], files[1], files[2], kept.at(0), selector);
    return 0;
}

int bone_getIgnoreMovementBoneData(lua_State* L) {
    lua_pushboolean(L, receiver<Bone>(L)->getIgnoreMovementBoneData());
    return 1;
}

int bone_setIgnoreMovementBoneData(lua_State* L) {
    // Only nil, false or a missing argument clear the flag; 0 sets it.
    receiver<Bone>(L)->setIgnoreMovementBoneData(lua_toboolean(L, 2) != 0);
    return 0;
}

// These rows are added to the class tables by extend_armature_classes.
const FunctionRow animationRows[] = {
    {"setMovementEventCallFunc", counted<1, animation_setMovementEventCallFunc, kMovementCount>},
    {"setFrameEventCallFunc", counted<1, animation_setFrameEventCallFunc, kFrameCount>},
};
const FunctionRow managerRows[] = {
    {"addArmatureFileInfoAsync", guarded<manager_addArmatureFileInfoAsync>},
};
const FunctionRow boneRows[] = {
    {"getIgnoreMovementBoneData", counted<0, bone_getIgnoreMovementBoneData, kGetIgnoreCount>},
    {"setIgnoreMovementBoneData", counted<1, bone_setIgnoreMovementBoneData, kSetIgnoreCount>},
};

} // namespace

// One extend_class call per class: the animation callbacks, the asynchronous loader and the bone
// flag.
void extend_armature_classes(lua_State* L) {
    extend_class(L, "ccs.ArmatureAnimation", animationRows);
    extend_class(L, "ccs.ArmatureDataManager", managerRows);
    extend_class(L, "ccs.Bone", boneRows);
}
