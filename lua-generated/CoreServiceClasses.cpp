// The "cc" classes of the engine's services that scripts reach through singletons: the
// director and its scheduler, the file utilities and the user defaults.

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/UserDefault.h"
#include "lua-generated/GeneratedBindingKit.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"
#include "engine/platform/FileUtils.h"

using namespace cocos2d;
using namespace generated;

namespace {

// Class:getInstance() -> the singleton
template <class C>
int get_instance(lua_State* L) {
    if (argument_count(L) != 0)
        return wrong_argument_count(L, argument_count(L), 0);
    push_native_object(L, lua_type_of<C>(), C::getInstance());
    return 1;
}

// scheduler:scheduleScriptFunc(handler, interval, paused) -> entry id
int scheduler_scheduleScriptFunc(lua_State* L) {
    if (argument_count(L) != 3)
        return wrong_argument_count(L, argument_count(L), 3);
    Scheduler* self = receiver<Scheduler>(L);
    if (!lua_isfunction(L, 2))
        return luaL_error(L, "invalid arguments in function '%s'", binding_name(L));
    const int handler = toluafix_register_function(L, 2);
    const float interval = read_argument<float>(L, 3);
    const bool paused = read_argument<bool>(L, 4);
    lua_pushnumber(L, self->scheduleScriptFunc(static_cast<unsigned int>(handler), interval, paused));
    return 1;
}

// scheduler:unscheduleScriptEntry(entry id)
int scheduler_unscheduleScriptEntry(lua_State* L) {
    if (argument_count(L) != 1)
        return wrong_argument_count(L, argument_count(L), 1);
    receiver<Scheduler>(L)->unscheduleScriptEntry(static_cast<unsigned int>(luaL_checknumber(L, 2)));
    return 0;
}

// fileUtils:addSearchPath(path [, front])
int fileUtils_addSearchPath(lua_State* L) {
    const int count = argument_count(L);
    if (count < 1 || count > 2)
        return wrong_argument_count(L, count, 1);
    receiver<FileUtils>(L)->addSearchPath(read_argument<std::string>(L, 2), count == 2 && lua_toboolean(L, 3));
    return 0;
}

// userDefault:getStringForKey(key [, default]) -> text
int userDefault_getStringForKey(lua_State* L) {
    const int count = argument_count(L);
    if (count < 1 || count > 2)
        return wrong_argument_count(L, count, 1);
    UserDefault* self = receiver<UserDefault>(L);
    const std::string key = read_argument<std::string>(L, 2);
    push_result(L, count == 2 ? self->getStringForKey(key, read_argument<std::string>(L, 3)) : self->getStringForKey(key));
    return 1;
}

// userDefault:setStringForKey(key, value)
int userDefault_setStringForKey(lua_State* L) {
    if (argument_count(L) != 2)
        return wrong_argument_count(L, argument_count(L), 2);
    size_t length = 0;
    UserDefault* self = receiver<UserDefault>(L);
    const std::string key = read_argument<std::string>(L, 2);
    const char* value = luaL_checklstring(L, 3, &length);
    self->setStringForKey(key, std::string(value, length));
    return 0;
}

const GeneratedClass coreServiceClasses[] = {
    {"Director", "cc.Director", "cc.Ref", typeid(Director),
     {{"getInstance", get_instance<Director>}, {"getScheduler", call0<&Director::getScheduler>}}},
    {"Scheduler", "cc.Scheduler", "cc.Ref", typeid(Scheduler),
     {{"scheduleScriptFunc", scheduler_scheduleScriptFunc},
      {"unscheduleScriptEntry", scheduler_unscheduleScriptEntry}}},
    {"FileUtils", "cc.FileUtils", "", typeid(FileUtils),
     {{"getInstance", get_instance<FileUtils>},
      {"isFileExist", query1<std::string, &FileUtils::isFileExist>},
      {"getStringFromFile", query1<std::string, &FileUtils::getStringFromFile>},
      {"getWritablePath", call0<&FileUtils::getWritablePath>},
      {"addSearchPath", fileUtils_addSearchPath}}},
    {"UserDefault", "cc.UserDefault", "", typeid(UserDefault),
     {{"getInstance", get_instance<UserDefault>},
      {"getStringForKey", userDefault_getStringForKey},
      {"setStringForKey", userDefault_setStringForKey}}},
};

} // namespace

int register_generated_core_service_classes(lua_State* L) {
    register_generated_classes(L, "cc", coreServiceClasses);
    return 1;
}
