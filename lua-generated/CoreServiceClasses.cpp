// The "cc" classes of the engine's services that scripts reach through singletons: the
// director and its scheduler, the file utilities and the user defaults.

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/data/UserDefault.h"
#include "engine/platform/FileUtils.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// fileUtils:addSearchPath(path [, front])
int fileUtils_addSearchPath(lua_State* L) {
    FileUtils* self = receiver<FileUtils>(L);
    // The path is converted before the optional flag, so a bad path is reported before anything
    // about the flag.
    const std::string path = argument<std::string>(L, 2);
    // The front flag is read only when a second argument is present; with just the path, the &&
    // short-circuits, index 3 is never touched and false is passed.
    self->addSearchPath(path, argument_count(L) == 2 && argument<bool>(L, 3));
    return 0;
}

// userDefault:getStringForKey(key [, default]) -> text
int userDefault_getStringForKey(lua_State* L) {
    UserDefault* self = receiver<UserDefault>(L);
    const std::string key = argument<std::string>(L, 2);
    // Without a second argument a default-constructed std::string is passed as the fallback;
    // argument 3 is read only when the script supplied it.
    const std::string fallback = argument_count(L) == 2 ? argument<std::string>(L, 3) : std::string();
    push_value(L, self->getStringForKey(key, fallback));
    return 1;
}

// scheduler:setTimeScale(scale): a scale that is not finite would stretch every step without end.
int scheduler_setTimeScale(lua_State* L) {
    Scheduler* self = receiver<Scheduler>(L);
    self->setTimeScale(finite_float_argument(L, 2, function_name(L)));
    return 0;
}

// Director and Scheduler take cc.Ref as base, while FileUtils and UserDefault have an empty base
// and so are root classes. Three rows wrap the hand-written functions above in counted or
// counted_between, with the argument counts in their template arguments; every other row binds the
// member directly with method<>.
const GeneratedClass coreServiceClasses[] = {
    {"Director",
     "cc.Director",
     "cc.Ref",
     typeid(Director),
     {{"getInstance", method<&Director::getInstance>}, {"getScheduler", method<&Director::getScheduler>}}},
    {"Scheduler",
     "cc.Scheduler",
     "cc.Ref",
     typeid(Scheduler),
     {{"getTimeScale", method<&Scheduler::getTimeScale>}, {"setTimeScale", counted<1, scheduler_setTimeScale>}}},
    {"FileUtils",
     "cc.FileUtils",
     "",
     typeid(FileUtils),
     {{"getInstance", method<&FileUtils::getInstance>},
      {"isFileExist", method<&FileUtils::isFileExist>},
      {"getStringFromFile", method<&FileUtils::getStringFromFile>},
      {"getWritablePath", method<&FileUtils::getWritablePath>},
      {"addSearchPath", counted_between<1, 2, fileUtils_addSearchPath>}}},
    {"UserDefault",
     "cc.UserDefault",
     "",
     typeid(UserDefault),
     {{"getInstance", method<&UserDefault::getInstance>},
      {"getStringForKey", counted_between<1, 2, userDefault_getStringForKey>},
      {"setStringForKey", method<&UserDefault::setStringForKey>}}},
};

} // namespace

int register_generated_core_service_classes(lua_State* L) {
    // The classes go into the "cc" table inside the table on top of the stack, which is created
    // there if missing.
    register_generated_classes(L, "cc", coreServiceClasses);
    // The registrar leaves the stack as it found it, so returning 1 hands back the value that was
    // already on top.
    return 1;
}
