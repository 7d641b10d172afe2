// The "cc" classes and methods a script needs to put a scene on the screen: the director's scene
// and screen-size calls, node geometry and tint, colour layers, labels and draw nodes. Node and
// Director are registered elsewhere already; registering them again here adds these methods.

#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "lua-generated/GeneratedBindingKit.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"
#include "lua-host/GeometryConversions.h"

using namespace cocos2d;
using namespace generated;

namespace {

int invalid_arguments(lua_State* L) { return luaL_error(L, "invalid arguments in function '%s'", binding_name(L)); }

// A value of type V read from a table argument by one of the geometry readers.
template <class V, auto Read>
V read_table(lua_State* L, int index) {
    V value;
    if (!Read(L, index, &value, binding_name(L)))
        invalid_arguments(L);
    return value;
}

// receiver:method(table) -> nothing
template <class V, auto Read, auto Method>
int set_table(lua_State* L) {
    auto* self = receiver<typename member_traits<decltype(Method)>::owner>(L);
    if (argument_count(L) != 1)
        return wrong_argument_count(L, argument_count(L), 1);
    (self->*Method)(read_table<V, Read>(L, 2));
    return 0;
}

// receiver:method() -> table
template <auto Method, auto Push>
int get_table(lua_State* L) {
    auto* self = receiver<typename member_traits<decltype(Method)>::owner>(L);
    if (argument_count(L) != 0)
        return wrong_argument_count(L, argument_count(L), 0);
    Push(L, (self->*Method)());
    return 1;
}

// An alignment number (0 left/top, 1 centre, 2 right/bottom); others raise an error.
template <class E>
E read_alignment(lua_State* L, int index) {
    const lua_Number value = luaL_checknumber(L, index);
    if (value != 0 && value != 1 && value != 2)
        luaL_error(L, "%s: alignment %f is not 0, 1 or 2", binding_name(L), value);
    return static_cast<E>(static_cast<int>(value));
}

// A circle's segment count; a count far beyond what a smooth circle needs would only exhaust
// memory.
unsigned int read_segments(lua_State* L, int index) {
    const lua_Number value = luaL_checknumber(L, index);
    if (!(value >= 0 && value <= 4096))
        luaL_error(L, "%s: segments %f is not between 0 and 4096", binding_name(L), value);
    return static_cast<unsigned int>(value);
}

// node:setPosition(x, y) or node:setPosition({x = , y = })
int node_setPosition(lua_State* L) {
    Node* self = receiver<Node>(L);
    const int count = argument_count(L);
    if (count == 1)
        self->setPosition(read_table<Vec2, read_vec2>(L, 2));
    else if (count == 2)
        self->setPosition(read_argument<float>(L, 2), read_argument<float>(L, 3));
    else
        return wrong_argument_count(L, count, 2);
    return 0;
}

// node:getPosition() -> x, y
int node_getPosition(lua_State* L) {
    Node* self = receiver<Node>(L);
    if (argument_count(L) != 0)
        return wrong_argument_count(L, argument_count(L), 0);
    const Vec2& position = self->getPosition();
    lua_pushnumber(L, position.x);
    lua_pushnumber(L, position.y);
    return 2;
}

// node:setScale(scale) or node:setScale(scaleX, scaleY)
int node_setScale(lua_State* L) {
    Node* self = receiver<Node>(L);
    const int count = argument_count(L);
    if (count == 1)
        self->setScale(read_argument<float>(L, 2));
    else if (count == 2)
        self->setScale(read_argument<float>(L, 2), read_argument<float>(L, 3));
    else
        return wrong_argument_count(L, count, 1);
    return 0;
}

// cc.LayerColor:create([colour [, width, height]])
int layerColor_create(lua_State* L) {
    const int count = argument_count(L);
    LayerColor* layer = nullptr;
    if (count == 0)
        layer = LayerColor::create();
    else if (count == 1)
        layer = LayerColor::create(read_table<Color4B, read_color4b>(L, 2));
    else if (count == 3)
        layer = LayerColor::create(read_table<Color4B, read_color4b>(L, 2), read_argument<float>(L, 3),
                                   read_argument<float>(L, 4));
    else
        return wrong_argument_count(L, count, 1);
    push_native_object(L, "cc.LayerColor", layer);
    return 1;
}

// cc.Label:createWithSystemFont(text, font, size [, dimensions [, hAlignment [, vAlignment]]])
int label_createWithSystemFont(lua_State* L) {
    const int count = argument_count(L);
    if (count < 3 || count > 6)
        return wrong_argument_count(L, count, 3);
    const std::string text = read_argument<std::string>(L, 2);
    const std::string font = read_argument<std::string>(L, 3);
    const float size = read_argument<float>(L, 4);
    const Size dimensions = count >= 4 ? read_table<Size, read_size>(L, 5) : Size::ZERO;
    const auto hAlignment = count >= 5 ? read_alignment<TextHAlignment>(L, 6) : TextHAlignment::LEFT;
    const auto vAlignment = count >= 6 ? read_alignment<TextVAlignment>(L, 7) : TextVAlignment::TOP;
    push_native_object(L, "cc.Label",
                       Label::createWithSystemFont(text, font, size, dimensions, hAlignment, vAlignment));
    return 1;
}

// label:enableOutline(colour [, size])
int label_enableOutline(lua_State* L) {
    Label* self = receiver<Label>(L);
    const int count = argument_count(L);
    if (count < 1 || count > 2)
        return wrong_argument_count(L, count, 1);
    const Color4B colour = read_table<Color4B, read_color4b>(L, 2);
    if (count == 2)
        self->enableOutline(colour, read_argument<int>(L, 3));
    else
        self->enableOutline(colour);
    return 0;
}

// drawNode:drawSolidRect(origin, destination, colour)
int drawNode_drawSolidRect(lua_State* L) {
    DrawNode* self = receiver<DrawNode>(L);
    if (argument_count(L) != 3)
        return wrong_argument_count(L, argument_count(L), 3);
    self->drawSolidRect(read_table<Vec2, read_vec2>(L, 2), read_table<Vec2, read_vec2>(L, 3),
                        read_table<Color4F, read_color4f>(L, 4));
    return 0;
}

// drawNode:drawSolidCircle(centre, radius, angle, segments, [scaleX, scaleY,] colour)
int drawNode_drawSolidCircle(lua_State* L) {
    DrawNode* self = receiver<DrawNode>(L);
    const int count = argument_count(L);
    if (count != 5 && count != 7)
        return wrong_argument_count(L, count, 5);
    const Vec2 centre = read_table<Vec2, read_vec2>(L, 2);
    const float radius = read_argument<float>(L, 3);
    const float angle = read_argument<float>(L, 4);
    const unsigned int segments = read_segments(L, 5);
    if (count == 5) {
        self->drawSolidCircle(centre, radius, angle, segments, read_table<Color4F, read_color4f>(L, 6));
    } else {
        self->drawSolidCircle(centre, radius, angle, segments, read_argument<float>(L, 6), read_argument<float>(L, 7),
                              read_table<Color4F, read_color4f>(L, 8));
    }
    return 0;
}

const GeneratedClass sceneClasses[] = {
    {"Node", "cc.Node", "cc.Ref", typeid(Node),
     {{"setPosition", node_setPosition},
      {"getPosition", node_getPosition},
      {"setAnchorPoint", set_table<Vec2, read_vec2, &Node::setAnchorPoint>},
      {"getContentSize", get_table<&Node::getContentSize, push_size>},
      {"setScale", node_setScale},
      {"setColor", set_table<Color3B, read_color3b, &Node::setColor>},
      {"setOpacity", call1<int, &Node::setOpacity>}}},
    {"Director", "cc.Director", "cc.Ref", typeid(Director),
     {{"runWithScene", call1<Scene*, &Director::runWithScene>},
      {"replaceScene", call1<Scene*, &Director::replaceScene>},
      {"getRunningScene", call0<&Director::getRunningScene>},
      {"getWinSize", get_table<&Director::getWinSize, push_size>},
      {"getVisibleSize", get_table<&Director::getVisibleSize, push_size>},
      {"getVisibleOrigin", get_table<&Director::getVisibleOrigin, push_vec2>}}},
    {"LayerColor", "cc.LayerColor", "cc.Layer", typeid(LayerColor), {{"create", layerColor_create}}},
    {"Label", "cc.Label", "cc.Node", typeid(Label),
     {{"createWithSystemFont", label_createWithSystemFont},
      {"setString", call1<std::string, &Label::setString>},
      {"getString", call0<&Label::getString>},
      {"setTextColor", set_table<Color4B, read_color4b, &Label::setTextColor>},
      {"enableOutline", label_enableOutline}}},
    {"DrawNode", "cc.DrawNode", "cc.Node", typeid(DrawNode),
     {{"create", create0<DrawNode>},
      {"drawSolidRect", drawNode_drawSolidRect},
      {"drawSolidCircle", drawNode_drawSolidCircle},
      {"clear", call0<&DrawNode::clear>}}},
};

} // namespace

int register_generated_core_scene_classes(lua_State* L) {
    register_generated_classes(L, "cc", sceneClasses);
    return 1;
}
