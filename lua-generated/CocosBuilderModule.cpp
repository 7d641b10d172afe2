// The "cc" classes of the engine's builder module: the node graph reader and its animation
// manager.

#include "engine/2d/Node.h"
#include "engine/builder/CCBAnimationManager.h"
#include "engine/builder/CCBReader.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocosbuilder;
using namespace cocos2d::binding;

namespace {

// Each row gives the short class name, the dotted name scripts see, the dotted name of its parent,
// the typeid of the C++ class and the method rows. Both classes here name cc.Ref as their parent.
const GeneratedClass builderClasses[] = {
    {"CCBReader",
     "cc.CCBReader",
     "cc.Ref",
     typeid(CCBReader),
     {{"getOwner", method<&CCBReader::getOwner>},
      {"getOwnerOutletNodes", method<&CCBReader::getOwnerOutletNodes>},
      {"getAnimationManager", method<&CCBReader::getAnimationManager>}}},
    {"CCBAnimationManager",
     "cc.CCBAnimationManager",
     "cc.Ref",
     typeid(CCBAnimationManager),
     {{"getRootNode", method<&CCBAnimationManager::getRootNode>},
      {"getCallFunc", method<&CCBAnimationManager::getCallFunc>},
      {"runCallback", method<&CCBAnimationManager::runCallback>}}},
};

} // namespace

// Adds both builder classes to the "cc" table through the shared registrar.
int register_generated_cocosbuilder_module(lua_State* L) {
    register_generated_classes(L, "cc", builderClasses);
    // The result is the constant 1 and does not depend on the registration.
    return 1;
}
