// The "cc" classes and methods a script needs to put a scene on the screen: the director's scene
// and screen-size calls, node geometry and tint, colour layers, labels and draw nodes. Node and
// Director are registered elsewhere already; registering them again here adds these methods.

#include <lauxlib.h>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/LayerGradient.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// An alignment number (0 left/top, 1 centre, 2 right/bottom); others raise an error.
template <class E>
E read_alignment(lua_State* L, int index) {
    // The value is read as a Lua number, so it may be fractional at this point.
    const lua_Number value = number_argument(L, index, function_name(L));
    // The comparison is exact, so 1.5 and -0.5 are rejected. luaL_error does not return, so the
    // cast below only ever sees 0, 1 or 2.
    if (value != 0 && value != 1 && value != 2)
        luaL_error(L, "%s: alignment %f is not 0, 1 or 2", function_name(L), value);
    // The enum is built from the integer, for example 2 becomes E(2).
    return static_cast<E>(static_cast<int>(value));
}

// A circle's segment count; a count far beyond what a smooth circle needs would only exhaust
// memory.
unsigned int read_segments(lua_State* L, int index) {
    // The value is read as a Lua number and checked before being narrowed.
    const lua_Number value = number_argument(L, index, function_name(L));
    // Written as a negated range test, so NaN fails both comparisons and is rejected, like -1 or
    // 4097. 4096 itself passes.
    if (!(value >= 0 && value <= 4096))
        luaL_error(L, "%s: segments %f is not between 0 and 4096", function_name(L), value);
    // Truncates toward zero, so 12.7 segments becomes 12.
    return static_cast<unsigned int>(value);
}

// node:getPosition() -> x, y
int node_getPosition(lua_State* L) {
    // Reads the position by reference and pushes x and y as two separate numbers rather than one
    // value. The row wraps it in counted<0, ...>.
    const Vec2& position = receiver<Node>(L)->getPosition();
    lua_pushnumber(L, position.x);
    lua_pushnumber(L, position.y);
    return 2;
}

// cc.Label:createWithSystemFont(text, font, size [, dimensions [, hAlignment [, vAlignment]]])
int label_createWithSystemFont(lua_State* L) {
    // The row's counted_between<3, 6, ...> bounds the count. Index 1 holds the class table of the
    // colon call, so text starts at index 2.
    const int count = argument_count(L);
    const std::string text = argument<std::string>(L, 2);
    const std::string font = argument<std::string>(L, 3);
    const float size = argument<float>(L, 4);
    // cc.Label:createWithSystemFont("Hi", "Arial", 24) has a count of 3, so dimensions is
    // Size::ZERO and the alignments fall back to LEFT and TOP.
    const Size dimensions = count >= 4 ? argument<Size>(L, 5) : Size::ZERO;
    // The horizontal alignment is read only from the fifth argument on, through read_alignment,
    // which rejects numbers other than 0, 1 or 2.
    const auto hAlignment = count >= 5 ? read_alignment<TextHAlignment>(L, 6) : TextHAlignment::LEFT;
    const auto vAlignment = count >= 6 ? read_alignment<TextVAlignment>(L, 7) : TextVAlignment::TOP;
    // The new label, or whatever createWithSystemFont returns, is pushed as the single result.
    push_value(L, Label::createWithSystemFont(text, font, size, dimensions, hAlignment, vAlignment));
    return 1;
}

// label:enableOutline(colour [, size])
int label_enableOutline(lua_State* L) {
    // The colour is read from index 2 for both forms.
    Label* self = receiver<Label>(L);
    const Color4B colour = argument<Color4B>(L, 2);
    // With a count of 2 the size comes from index 3. With a count of 1, enableOutline(colour) uses
    // the size default declared on Label.
    if (argument_count(L) == 2)
        self->enableOutline(colour, argument<int>(L, 3));
    else
        self->enableOutline(colour);
    return 0;
}

// drawNode:drawSolidCircle(centre, radius, angle, segments, [scaleX, scaleY,] colour)
int drawNode_drawSolidCircle(lua_State* L) {
    // The centre, radius and angle come first in both forms, at indexes 2 to 4.
    DrawNode* self = receiver<DrawNode>(L);
    const Vec2 centre = argument<Vec2>(L, 2);
    const float radius = argument<float>(L, 3);
    const float angle = argument<float>(L, 4);
    // read_segments checks the segment count before anything is drawn, so an out-of-range value
    // raises an error and draws nothing.
    const unsigned int segments = read_segments(L, 5);
    // The row's by_count lists only arities 5 and 7, so the else branch runs with 7 arguments:
    // drawSolidCircle(c, r, a, 32, 2, 1, col) reads scaleX 2 and scaleY 1 from indexes 6 and 7 and
    // the colour from 8.
    if (argument_count(L) == 5) {
        self->drawSolidCircle(centre, radius, angle, segments, argument<Color4F>(L, 6));
    } else {
        self->drawSolidCircle(centre, radius, angle, segments, argument<float>(L, 6), argument<float>(L, 7),
                              argument<Color4F>(L, 8));
    }
    return 0;
}

// by_count picks between overloads by argument count. setPosition(x, y) uses the float pair and
// setPosition(v) uses the Vec2 form, and setScale works the same way with one or two numbers.
// LayerColor.create covers a colour, no arguments, and a colour with width and height.
// drawSolidCircle lists one function under two arities because the function itself branches on the
// count. These Node and Director rows add to the ones in coreClasses.
const GeneratedClass sceneClasses[] = {
    {"Node",
     "cc.Node",
     "cc.Ref",
     typeid(Node),
     {{"setPosition", by_count<Method<overload<void(float, float)>(&Node::setPosition)>,
                               Method<overload<void(const Vec2&)>(&Node::setPosition)>>},
      {"getPosition", counted<0, node_getPosition>},
      {"setPosition3D", method<&Node::setPosition3D>},
      {"getPosition3D", method<&Node::getPosition3D>},
      {"setAnchorPoint", method<&Node::setAnchorPoint>},
      {"getContentSize", method<&Node::getContentSize>},
      {"setScale",
       by_count<Method<overload<void(float)>(&Node::setScale)>, Method<overload<void(float, float)>(&Node::setScale)>>},
      {"setColor", method<&Node::setColor>},
      {"setOpacity", method<&Node::setOpacity>}}},
    {"Director",
     "cc.Director",
     "cc.Ref",
     typeid(Director),
     {{"runWithScene", method<&Director::runWithScene>},
      {"replaceScene", method<&Director::replaceScene>},
      {"getRunningScene", method<&Director::getRunningScene>},
      {"getWinSize", method<&Director::getWinSize>},
      {"getVisibleSize", method<&Director::getVisibleSize>},
      {"getVisibleOrigin", method<&Director::getVisibleOrigin>}}},
    {"LayerColor",
     "cc.LayerColor",
     "cc.Layer",
     typeid(LayerColor),
     {{"create", by_count<Method<overload<LayerColor*(const Color4B&)>(&LayerColor::create)>,
                          Method<overload<LayerColor*()>(&LayerColor::create)>,
                          Method<overload<LayerColor*(const Color4B&, float, float)>(&LayerColor::create)>>}}},
    {"LayerGradient",
     "cc.LayerGradient",
     "cc.LayerColor",
     typeid(LayerGradient),
     {{"getVector", method<&LayerGradient::getVector>}}},
    {"Label",
     "cc.Label",
     "cc.Node",
     typeid(Label),
     {{"createWithSystemFont", counted_between<3, 6, label_createWithSystemFont>},
      {"setString", method<&Label::setString>},
      {"getString", method<&Label::getString>},
      {"setTextColor", method<&Label::setTextColor>},
      {"enableOutline", counted_between<1, 2, label_enableOutline>}}},
    {"DrawNode",
     "cc.DrawNode",
     "cc.Node",
     typeid(DrawNode),
     {{"create", method<&DrawNode::create>},
      {"drawSolidRect", method<&DrawNode::drawSolidRect>},
      {"drawSolidCircle", by_count<Arity<5, drawNode_drawSolidCircle>, Arity<7, drawNode_drawSolidCircle>>},
      {"clear", method<&DrawNode::clear>}}},
};

} // namespace

// Called from register_generated_core_module right after the service classes and before the event
// classes.
int register_generated_core_scene_classes(lua_State* L) {
    register_generated_classes(L, "cc", sceneClasses);
    // The result is the constant 1.
    return 1;
}
