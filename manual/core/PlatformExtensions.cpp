#include "manual/core/PlatformExtensions.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include <tolua++.h>

#include "engine/2d/ActionCamera.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Console.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/data/Properties.h"
#include "engine/base/data/UserDefault.h"
#include "engine/base/data/Value.h"
#include "engine/base/events/Touch.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "lua-host/LuaStack.h"
#include "lua-host/conversions/ScalarConversions.h"
#include "lua-host/conversions/ValueConversions.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "manual/ScriptCallbacks.h"
#include "manual/core/ClassExtension.h"
#include "manual/core/ObjectArguments.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Pushes the receiver again: the call answers its own object.
int answer_self(lua_State* L) {
    lua_pushvalue(L, 1);
    return 1;
}

// An object argument of `luaType`, or nil for none; anything else raises "invalid arguments in
// function '<binding>'" naming the engine's binding.
template <class T>
T* object_or_nil(lua_State* L, int index, const char* luaType, const char* binding) {
    T* object = nullptr;
    if (!read_native_object(L, index, luaType, &object, binding))
        raise_invalid_arguments(L, binding);
    return object;
}

// A number (or numeric string) whose truncation fits an int; false for anything else, which the
// call then ignores.
bool int_at(lua_State* L, int index, int* out) {
    return lua_isnumber(L, index) && to_integer(lua_tonumber(L, index), out);
}

// --- cc.Scene ---

int scene_createWithPhysics(lua_State* L) {
    push_value(L, Scene::createWithPhysics());
    return 1;
}

int scene_getPhysicsWorld(lua_State* L) {
    push_native_object(L, "cc.PhysicsWorld", receiver<Scene>(L)->getPhysicsWorld());
    return 1;
}

int scene_getPhysics3DWorld(lua_State* L) {
    push_native_object(L, "cc.Physics3DWorld", receiver<Scene>(L)->getPhysics3DWorld());
    return 1;
}

// The mesh is held while it is pushed: a finalizer the push runs may give the scene another.
int scene_getNavMesh(lua_State* L) {
    NavMesh* mesh = receiver<Scene>(L)->getNavMesh();
    hold_result(mesh);
    push_native_object(L, "cc.NavMesh", mesh);
    return 1;
}

int scene_setNavMesh(lua_State* L) {
    Scene* self = receiver<Scene>(L);
    self->setNavMesh(object_or_nil<NavMesh>(L, 2, "cc.NavMesh", "lua_cocos2dx_Scene_setNavMesh"));
    return answer_self(L);
}

int scene_setNavMeshDebugCamera(lua_State* L) {
    Scene* self = receiver<Scene>(L);
    self->setNavMeshDebugCamera(object_or_nil<Camera>(L, 2, "cc.Camera", "lua_cocos2dx_Scene_setNavMeshDebugCamera"));
    return answer_self(L);
}

// Only a camera (or nil) is taken: any other object read as one would be used as a camera.
int scene_setPhysics3DDebugCamera(lua_State* L) {
    Scene* self = receiver<Scene>(L);
    self->setPhysics3DDebugCamera(object_or_nil<Camera>(L, 2, "cc.Camera", function_name(L)));
    return 0;
}

const FunctionRow sceneRows[] = {
    {"createWithPhysics", counted<0, scene_createWithPhysics, kCountC>},
    {"getPhysicsWorld", counted<0, scene_getPhysicsWorld, kCountB>},
    {"getPhysics3DWorld", counted<0, scene_getPhysics3DWorld, kCountB>},
    {"getNavMesh", counted<0, scene_getNavMesh, kCountB>},
    {"setNavMesh", counted<1, scene_setNavMesh, kCountB>},
    {"setNavMeshDebugCamera", counted<1, scene_setNavMeshDebugCamera, kCountB>},
    {"setPhysics3DDebugCamera", counted<1, scene_setPhysics3DDebugCamera, kCountB>},
};

// --- cc.Camera ---

// camera:unproject(screenPoint) -> worldPoint
int camera_unproject_point(lua_State* L) {
    const Camera* self = receiver<Camera>(L);
    ToluaArguments(L, "unproject").table(2);
    Vec3 source;
    read_vec3(L, 2, &source, function_name(L));
    push_vec3(L, self->unproject(source));
    return 1;
}

// camera:unproject(viewportSize, screenPoint, destination) -> worldPoint; nothing when an
// argument does not read.
int camera_unproject_in_viewport(lua_State* L) {
    const Camera* self = receiver<Camera>(L);
    Size viewport;
    Vec3 source;
    Vec3 destination;
    if (!read_size(L, 2, &viewport, function_name(L)) || !read_vec3(L, 3, &source, function_name(L)) ||
        !read_vec3(L, 4, &destination, function_name(L)))
        return 0;
    self->unproject(viewport, &source, &destination);
    push_vec3(L, destination);
    return 1;
}

// The count error names the three-argument form.
const FunctionRow cameraRows[] = {
    {"unproject", by_count_as<kCountB, Arity<3, camera_unproject_in_viewport>, Arity<1, camera_unproject_point>>},
};

// --- cc.OrbitCamera ---

// orbitCamera:sphericalRadius(radius, zenith, azimuth) -> radius, zenith, azimuth; the start
// values are numbers as they come (anything else is 0).
int orbitCamera_sphericalRadius(lua_State* L) {
    const OrbitCamera* self = receiver<OrbitCamera>(L);
    float values[3] = {plain_argument<float>(L, 2), plain_argument<float>(L, 3), plain_argument<float>(L, 4)};
    self->sphericalRadius(&values[0], &values[1], &values[2]);
    for (float value : values)
        lua_pushnumber(L, value);
    return 3;
}

const FunctionRow orbitCameraRows[] = {
    {"sphericalRadius", counted<3, orbitCamera_sphericalRadius, kCountB>},
};

// --- cc.GLView ---

int glView_getAllTouches(lua_State* L) {
    push_object_array(L, receiver<GLView>(L)->getAllTouches(), "cc.Touch");
    return 1;
}

const FunctionRow glViewRows[] = {
    {"getAllTouches", counted<0, glView_getAllTouches, kCountB>},
};

// --- cc.Application ---

// No build of this program runs on a 64-bit iOS device.
int application_isIOS64bit(lua_State* L) {
    receiver<Application>(L)->getTargetPlatform();
    lua_pushboolean(L, false);
    return 1;
}

const FunctionRow applicationRows[] = {
    {"isIOS64bit", counted<0, application_isIOS64bit, kCountB>},
    {"is64BitIOSDevice", counted<0, application_isIOS64bit, kCountB>},
};

// --- cc.Console ---

// The client sockets lent to running script commands (main thread only): what a handler sends
// on one joins the session's outbox, behind the console's own answers, instead of blocking the
// game on a client that does not read.
struct LentSocket {
    Console* console;
    Console::SessionId session;
};
std::map<int, LentSocket>& lent_sockets() {
    static std::map<int, LentSocket> lent;
    return lent;
}

// Runs a script command on the main thread, where Lua lives: the console calls it on its own
// thread, and closes the client's socket when the client goes, so the handler gets a duplicate
// of the socket, closed after the handler ran.
void run_command_handler(lua_State* L, int handler, Console* console, int socket, const std::string& arguments) {
    const int duplicate = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0)
        return;
    const Console::SessionId session = console->sessionOf(socket);
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(
        [L, handler, console, session, duplicate, arguments] {
            if (LuaStack* stack = installed_lua_stack_of(L)) {
                lent_sockets()[duplicate] = {console, session};
                lua_pushnumber(L, duplicate);
                lua_pushlstring(L, arguments.data(), arguments.size());
                stack->runHandler(handler, 2);
                lent_sockets().erase(duplicate);
            }
            ::close(duplicate);
        });
}

// console:addCommand({name = ..., help = ...}, handler)
int console_addCommand(lua_State* L) {
    Console* self = receiver<Console>(L);
    ValueMap definition;
    if (read_value_map(L, 2, &definition, function_name(L))) {
        const auto text = [&definition](const char* key) {
            const auto found = definition.find(key);
            return found == definition.end() ? std::string() : found->second.asString();
        };
        // A handler that is not a function (id 0) still adds the command, which then does
        // nothing: it replaces a command of that name as any other would.
        const int handler = toluafix_register_function(L, 3);
        ScriptHandlerMgr::getInstance()->addCustomHandler(self, handler);
        lua_State* state = owner_state(L);
        self->addCommand({text("name"), text("help"), [state, handler, self](int socket, const std::string& arguments) {
                              run_command_handler(state, handler, self, socket, arguments);
                          }});
    }
    return answer_self(L);
}

// console:send(socket, text): on the socket lent to a running command, into its session's outbox;
// on any other, one send that never waits. A closed peer is not a signal to the program.
int console_send(lua_State* L) {
    Console* self = receiver<Console>(L);
    int socket = 0;
    std::string text;
    if (!int_at(L, 2, &socket) || !read_std_string(L, 3, &text, function_name(L)))
        return 0;
    const auto lent = lent_sockets().find(socket);
    if (lent != lent_sockets().end() && lent->second.console == self)
        self->send(lent->second.session, std::move(text));
    else
        ::send(socket, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return 0;
}

// console:wait(seconds): blocks the calling thread; a negative count returns at once.
int console_wait(lua_State* L) {
    receiver<Console>(L);
    int seconds = 0;
    if (int_at(L, 2, &seconds) && seconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(seconds) * 1000));
    return 0;
}

const FunctionRow consoleRows[] = {
    {"addCommand", counted<2, console_addCommand, kCountD>},
    {"send", counted<2, console_send, kCountD>},
    {"wait", counted<1, console_wait, kCountD>},
};

// --- cc.FileUtils, cc.UserDefault ---

// fileUtils:getStringFromFile(path) -> text; a file that cannot be read gives "".
int fileUtils_getStringFromFile(lua_State* L) {
    FileUtils* self = receiver<FileUtils>(L);
    std::string path;
    if (!read_std_string(L, 2, &path, function_name(L)))
        return raise_count(L, kCountA, function_name(L), argument_count(L), 1);
    push_value(L, self->getStringFromFile(self->fullPathForFilename(path)));
    return 1;
}

const FunctionRow fileUtilsRows[] = {
    {"getStringFromFile", counted<1, fileUtils_getStringFromFile>},
};

int userDefault_getInstance(lua_State* L) {
    push_native_object(L, "cc.UserDefault", UserDefault::getInstance());
    return 1;
}

const FunctionRow userDefaultRows[] = {
    {"getInstance", counted<0, userDefault_getInstance>},
};

// --- cc.Properties ---

// cc.Properties:createNonRefCounted(url): the object belongs to its user data, deleted by the
// collector below when Lua collects it.
int properties_createNonRefCounted(lua_State* L) {
    std::string url;
    if (!read_std_string(L, 2, &url, function_name(L)))
        return raise_invalid_arguments(L, "lua_cocos2dx_Properties_createNonRefCounted");
    Properties* properties = Properties::createNonRefCounted(url);
    if (!properties) {
        lua_pushnil(L);
        return 1;
    }
    tolua_pushusertype(L, properties, "cc.Properties");
    tolua_register_gc(L, lua_gettop(L));
    return 1;
}

const FunctionRow propertiesRows[] = {
    {"createNonRefCounted", counted<1, properties_createNonRefCounted, kCountC>},
    {".collector", collector<Properties>},
};

} // namespace

void extend_Scene(lua_State* L) {
    extend_class(L, "cc.Scene", sceneRows);
}

void extend_FileUtils(lua_State* L) {
    extend_class(L, "cc.FileUtils", fileUtilsRows);
}

void extend_UserDefault(lua_State* L) {
    extend_class(L, "cc.UserDefault", userDefaultRows);
}

void extend_Console(lua_State* L) {
    extend_class(L, "cc.Console", consoleRows);
}

void extend_OrbitCamera(lua_State* L) {
    extend_class(L, "cc.OrbitCamera", orbitCameraRows);
}

void extend_Application(lua_State* L) {
    extend_class(L, "cc.Application", applicationRows);
}

void extend_GLView(lua_State* L) {
    extend_class(L, "cc.GLView", glViewRows);
}

void extend_Camera(lua_State* L) {
    extend_class(L, "cc.Camera", cameraRows);
}

void extend_Properties(lua_State* L) {
    extend_class(L, "cc.Properties", propertiesRows);
}
