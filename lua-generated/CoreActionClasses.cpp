// The "cc" action classes scripts build and run: intervals, sequences and spawns, moves and the
// curve actions, and the node methods that run them.

#include "engine/2d/ActionBezier.h"
#include "engine/2d/ActionCardinalSpline.h"
#include "engine/2d/ActionGrid.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Node.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Each row links to its parent by dotted name, so the curve actions form chains such as
// cc.CatmullRomBy to cc.CardinalSplineBy to cc.CardinalSplineTo to cc.ActionInterval to
// cc.FiniteTimeAction, and cc.MoveTo sits under cc.MoveBy. cc.FiniteTimeAction and cc.Ref get
// their own rows in coreClasses. Rows with an empty method list, such as Sequence, Spawn and the
// Bezier and spline classes, register only the type and its parent link. The Node row here repeats
// cc.Node to add the three action methods to the ones other tables give it.
const GeneratedClass actionClasses[] = {
    {"Node",
     "cc.Node",
     "cc.Ref",
     typeid(Node),
     {{"runAction", method<&Node::runAction>},
      {"stopAllActions", method<&Node::stopAllActions>},
      {"getNumberOfRunningActions", method<&Node::getNumberOfRunningActions>}}},
    {"ActionInterval",
     "cc.ActionInterval",
     "cc.FiniteTimeAction",
     typeid(ActionInterval),
     {{"getElapsed", method<&ActionInterval::getElapsed>}}},
    {"DelayTime", "cc.DelayTime", "cc.ActionInterval", typeid(DelayTime), {{"create", method<&DelayTime::create>}}},
    {"Sequence", "cc.Sequence", "cc.ActionInterval", typeid(Sequence), {}},
    {"Spawn", "cc.Spawn", "cc.ActionInterval", typeid(Spawn), {}},
    {"Repeat", "cc.Repeat", "cc.ActionInterval", typeid(Repeat), {{"create", method<&Repeat::create>}}},
    {"RepeatForever",
     "cc.RepeatForever",
     "cc.ActionInterval",
     typeid(RepeatForever),
     {{"create", method<&RepeatForever::create>}}},
    {"MoveBy", "cc.MoveBy", "cc.ActionInterval", typeid(MoveBy), {{"create", method<&MoveBy::create>}}},
    {"MoveTo", "cc.MoveTo", "cc.MoveBy", typeid(MoveTo), {{"create", method<&MoveTo::create>}}},
    {"BezierBy", "cc.BezierBy", "cc.ActionInterval", typeid(BezierBy), {}},
    {"BezierTo", "cc.BezierTo", "cc.BezierBy", typeid(BezierTo), {}},
    {"CardinalSplineTo", "cc.CardinalSplineTo", "cc.ActionInterval", typeid(CardinalSplineTo), {}},
    {"CardinalSplineBy", "cc.CardinalSplineBy", "cc.CardinalSplineTo", typeid(CardinalSplineBy), {}},
    {"CatmullRomTo", "cc.CatmullRomTo", "cc.CardinalSplineTo", typeid(CatmullRomTo), {}},
    {"CatmullRomBy", "cc.CatmullRomBy", "cc.CardinalSplineBy", typeid(CatmullRomBy), {}},
    {"GridAction",
     "cc.GridAction",
     "cc.ActionInterval",
     typeid(GridAction),
     {{"create", method<&GridAction::create>},
      {"getGridSize", method<&GridAction::getGridSize>},
      {"getProgress", method<&GridAction::getProgress>}}},
};

} // namespace

// register_generated_core_module calls this after registering coreClasses, which holds the first
// rows for cc.Node, cc.Ref, cc.Action and cc.FiniteTimeAction, and after the service, scene and
// event tables.
int register_generated_core_action_classes(lua_State* L) {
    register_generated_classes(L, "cc", actionClasses);
    // The result is the constant 1.
    return 1;
}
