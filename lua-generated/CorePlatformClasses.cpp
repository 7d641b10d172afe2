// The "cc" classes of cameras, the physics and navigation worlds of a scene, the view, the
// application, the debug console and property files.

#include "engine/2d/ActionCamera.h"
#include "engine/2d/Camera.h"
#include "engine/base/Console.h"
#include "engine/base/Director.h"
#include "engine/base/data/Properties.h"
#include "engine/navmesh/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// camera:lookAt(target [, up])
int camera_lookAt(lua_State* L) {
    // The receiver is read first, then the target at index 2.
    Camera* self = receiver<Camera>(L);
    const Vec3 target = argument<Vec3>(L, 2);
    // camera:lookAt(t) has a count of 1 and uses Vec3::UNIT_Y as the up vector without touching
    // index 3. camera:lookAt(t, u) has a count of 2 and reads u from index 3. The row's
    // counted_between<1, 2, ...> bounds the count.
    self->lookAt(target, argument_count(L) == 2 ? argument<Vec3>(L, 3) : Vec3::UNIT_Y);
    return 0;
}

// FileUtils, PhysicsWorld, Application and Properties have an empty parent string, so they link to
// no cc.Ref row. OrbitCamera sits under cc.ActionCamera, which names cc.ActionInterval from the
// action table. getNamespace is overloaded, so overload<const std::string&() const> picks the
// const form that returns the name. This Director row adds the view and console getters to
// Director's other rows.
const GeneratedClass platformClasses[] = {
    {"Director",
     "cc.Director",
     "cc.Ref",
     typeid(Director),
     {{"getOpenGLView", method<&Director::getOpenGLView>}, {"getConsole", method<&Director::getConsole>}}},
    {"FileUtils",
     "cc.FileUtils",
     "",
     typeid(FileUtils),
     {{"setWritablePath", method<&FileUtils::setWritablePath>},
      {"fullPathForFilename", method<&FileUtils::fullPathForFilename>}}},
    {"Camera",
     "cc.Camera",
     "cc.Node",
     typeid(Camera),
     {{"createPerspective", method<&Camera::createPerspective>},
      {"createOrthographic", method<&Camera::createOrthographic>},
      {"setPosition3D", method<&Camera::setPosition3D>},
      {"getPosition3D", method<&Camera::getPosition3D>},
      {"lookAt", counted_between<1, 2, camera_lookAt>}}},
    {"ActionCamera",
     "cc.ActionCamera",
     "cc.ActionInterval",
     typeid(ActionCamera),
     {{"setEye", method<&ActionCamera::setEye>},
      {"getEye", method<&ActionCamera::getEye>},
      {"setCenter", method<&ActionCamera::setCenter>},
      {"getCenter", method<&ActionCamera::getCenter>}}},
    {"OrbitCamera",
     "cc.OrbitCamera",
     "cc.ActionCamera",
     typeid(OrbitCamera),
     {{"create", method<&OrbitCamera::create>}}},
    {"NavMesh",
     "cc.NavMesh",
     "cc.Ref",
     typeid(NavMesh),
     {{"create", method<&NavMesh::create>}, {"getNavFilePath", method<&NavMesh::getNavFilePath>}}},
    {"PhysicsWorld",
     "cc.PhysicsWorld",
     "",
     typeid(PhysicsWorld),
     {{"getGravity", method<&PhysicsWorld::getGravity>}, {"setGravity", method<&PhysicsWorld::setGravity>}}},
    {"Physics3DWorld",
     "cc.Physics3DWorld",
     "cc.Ref",
     typeid(Physics3DWorld),
     {{"getGravity", method<&Physics3DWorld::getGravity>}, {"setGravity", method<&Physics3DWorld::setGravity>}}},
    {"GLView", "cc.GLView", "cc.Ref", typeid(GLView), {{"getFrameSize", method<&GLView::getFrameSize>}}},
    {"Application",
     "cc.Application",
     "",
     typeid(Application),
     {{"getInstance", method<&Application::getInstance>},
      {"getTargetPlatform", method<&Application::getTargetPlatform>}}},
    {"Console",
     "cc.Console",
     "cc.Ref",
     typeid(Console),
     {{"listenOnTCP", method<&Console::listenOnTCP>},
      {"getListenPort", method<&Console::getListenPort>},
      {"stop", method<&Console::stop>}}},
    {"Properties",
     "cc.Properties",
     "",
     typeid(Properties),
     {{"getNamespace", method<overload<const std::string&() const>(&Properties::getNamespace)>},
      {"getId", method<&Properties::getId>},
      {"getString", method<&Properties::getString>},
      {"exists", method<&Properties::exists>}}},
};

} // namespace

// Called from register_generated_core_module after the drawing classes and before the animation
// classes.
int register_generated_core_platform_classes(lua_State* L) {
    register_generated_classes(L, "cc", platformClasses);
    // The result is the constant 1.
    return 1;
}
