/*
 * Runs every hand-written core class extension over one Lua state, in the order of a fixed table;
 * each extension changes a class table only when the generated module registered that class.
 */
#include "manual/core/CoreExtensions.h"

#include "manual/core/ActionExtensions.h"
#include "manual/core/DrawingExtensions.h"
#include "manual/core/ListenerBindings.h"
#include "manual/core/MenuExtensions.h"
#include "manual/core/PlatformExtensions.h"

namespace {

using Extension = void (*)(lua_State*);

// No two extensions touch the same class, so the order has no visible effect; it is kept fixed.
const Extension extensions[] = {
    extend_Node,
    extend_Scene,
    extend_Layer,
    extend_MenuItem,
    extend_MenuItemImage,
    extend_MenuItemLabel,
    extend_MenuItemFont,
    extend_MenuItemSprite,
    extend_MenuItemToggle,
    extend_Menu,
    extend_Scheduler,
    extend_Sequence,
    extend_CallFunc,
    extend_Spawn,
    extend_CardinalSplineBy,
    extend_CatmullRomBy,
    extend_CatmullRomTo,
    extend_BezierBy,
    extend_BezierTo,
    extend_DrawNode,
    extend_Sprite,
    extend_LayerColor,
    extend_LayerMultiplex,
    extend_ParticleSystem,
    extend_FileUtils,
    extend_UserDefault,
    extend_GLProgram,
    extend_Texture2D,
    extend_SpriteBatchNode,
    extend_EventListenerKeyboard,
    extend_EventListenerTouchOneByOne,
    extend_EventListenerTouchAllAtOnce,
    extend_EventListenerMouse,
    extend_EventListenerCustom,
    extend_EventListenerAcceleration,
    extend_ActionCamera,
    extend_GridAction,
    extend_MotionStreak,
    extend_AtlasNode,
    extend_ParticleBatchNode,
    extend_Label,
    extend_TMXTiledMap,
    extend_Console,
    extend_GLProgramState,
    extend_OrbitCamera,
    extend_TMXLayer,
    extend_Application,
    extend_TextureCache,
    extend_GLView,
    extend_Camera,
    extend_Properties,
    extend_AutoPolygon,
    extend_PolygonInfo,
};
// Pins the table's length, so adding or dropping an extension also means changing 53 here.
static_assert(sizeof(extensions) / sizeof(extensions[0]) == 53, "the 53 core class extensions");

} // namespace

int register_manual_core_bindings(lua_State* L) {
    // A null state is answered with 0 before any extension runs; the result is 0 either way.
    if (!L)
        return 0;
    // Run order follows the table, so a new extension goes into the table rather than into this
    // loop.
    for (Extension extend : extensions)
        extend(L);
    return 0;
}
