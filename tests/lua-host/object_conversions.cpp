// Engine objects between native code and Lua, and the Lua type they are pushed under.

#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Types.h"
#include "engine/base/data/Map.h"
#include "engine/base/data/Vector.h"
#include "engine/physics/PhysicsShapeSolid.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "tests/lua-host/ToluaTestState.h"

using namespace cocos2d;
using CocosDenshion::SimpleAudioEngine;

namespace {

// Derives from a registered class without being registered itself.
class PlainSprite : public Sprite {
public:
    // Gives PlainSprite a static create(), so a test can hold an object whose dynamic type is
    // PlainSprite rather than Sprite.
    CREATE_FUNC(PlainSprite);
};

// An engine object with no registered Lua type anywhere in its class chain but Ref.
class Loose : public Ref {
public:
    // Calls autorelease on construction, so the tests can put objects made with plain new straight
    // into a Vector.
    Loose() { autorelease(); }
};

// Fixture over ToluaTestState's Lua state; the tests use its `top` as the stack height before
// their own pushes.
class ObjectConversions : public ToluaTestState {
protected:
    // After the two gets the stack ends with the value, the tolua table and the type function; -3
    // copies the value as the argument, the call leaves the name, and the pop drops the name and
    // the table, so the value stays on top.
    std::string typeOfTop() {
        lua_getglobal(L, "tolua");
        lua_getfield(L, -1, "type");
        lua_pushvalue(L, -3);
        lua_call(L, 1, 1);
        // The name is copied out before the pop, since the C string belongs to the Lua stack.
        std::string type = lua_tostring(L, -1);
        lua_pop(L, 2);
        return type;
    }

    // Pushes the array table's element types, joined by spaces, and pops the table.
    std::string elementTypesOfTop() {
        std::string types;
        const int count = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, -1, i);
            // A space goes only between names: three elements give 'cc.Node cc.Node cc.Sprite' and
            // an empty table gives ''.
            types += (i > 1 ? " " : "") + typeOfTop();
            // typeOfTop leaves the element on top, so it is popped here once its name is read.
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return types;
    }
};

// A PlainSprite gets the fallback 'cc.Node' rather than its registered base 'cc.Sprite', and a
// null object gets null.
TEST_F(ObjectConversions, ResolveTakesTheMostDerivedRegisteredClassOnly) {
    Sprite* sprite = Sprite::create();
    PlainSprite* plain = PlainSprite::create();
    EXPECT_STREQ("cc.Sprite", resolve_lua_type(sprite, "cc.Node"));
    EXPECT_STREQ("cc.Node", resolve_lua_type(plain, "cc.Node")) << "no walk up to cc.Sprite";
    EXPECT_EQ(nullptr, resolve_lua_type(static_cast<Node*>(nullptr), "cc.Node"));
}

TEST_F(ObjectConversions, PushTakesTheResolvedType) {
    struct Case {
        Node* object;
        const char* expected;
    } cases[] = {{Sprite::create(), "cc.Sprite"}, {PlainSprite::create(), "cc.Node"}, {nullptr, "nil"}};
    for (const Case& c : cases) {
        push_native_object(L, "cc.Node", c.object);
        // A null object is pushed as Lua nil, whose name comes from lua_typename, not from
        // tolua.type.
        EXPECT_EQ(c.expected, c.object ? typeOfTop() : std::string(lua_typename(L, lua_type(L, -1))));
        lua_pop(L, 1);
    }
}

// SimpleAudioEngine is not a Ref, yet it must come back as the same pointer under the name it was
// pushed with.
TEST_F(ObjectConversions, ObjectsOutsideTheRefFamilyArePlainUserData) {
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    push_native_object(L, "cc.SimpleAudioEngine", audio);
    EXPECT_EQ("cc.SimpleAudioEngine", typeOfTop());
    SimpleAudioEngine* read = nullptr;
    EXPECT_TRUE(read_native_object(L, -1, "cc.SimpleAudioEngine", &read, "test"));
    EXPECT_EQ(audio, read);
    lua_pop(L, 1);
}

TEST_F(ObjectConversions, ReadObjectByCase) {
    Sprite* sprite = Sprite::create();
    PhysicsShape* shape = PhysicsShapeBox::create(Size(1, 1));
    lua_pushnil(L);
    push_native_object(L, "cc.Sprite", sprite);
    push_native_object(L, "cc.PhysicsShape", shape);
    const int nilIndex = top + 1, spriteIndex = top + 2, shapeIndex = top + 3;

    // A non-null value that no read produces, so any write to out, null included, shows in the
    // comparison.
    Node* untouched = reinterpret_cast<Node*>(0x1);
    struct Case {
        int index;
        const char* type;
        bool ok;
        Node* expected;
    } cases[] = {
        {nilIndex, "cc.Node", true, nullptr},
        {spriteIndex, "cc.Node", true, sprite}, // through tolua++'s super-class list
        {spriteIndex, "cc.Sprite", true, sprite},
        {shapeIndex, "cc.Node", false, untouched},
        {shapeIndex + 1, "cc.Node", false, untouched},
    };
    // nil reads as true with null; the sprite reads under both cc.Node and cc.Sprite; the shape
    // and the empty slot above it are refused, and both leave out untouched.
    for (const Case& c : cases) {
        Node* out = untouched;
        EXPECT_EQ(c.ok, read_native_object(L, c.index, c.type, &out, "test")) << c.index << " " << c.type;
        EXPECT_EQ(c.expected, out) << c.index << " " << c.type;
    }
    // The empty slot above the stack passes only when the last argument is true.
    EXPECT_TRUE(check_usertype_arg(L, spriteIndex, "cc.Ref", false));
    EXPECT_TRUE(check_usertype_arg(L, shapeIndex + 1, "cc.Node", true));
    EXPECT_FALSE(check_usertype_arg(L, shapeIndex + 1, "cc.Node", false));
    lua_pop(L, 3);
}

TEST_F(ObjectConversions, VectorPushKeepsUnregisteredElementsUnderTheElementType) {
    Vector<Node*> nodes{Node::create(), PlainSprite::create(), Sprite::create()};
    // Each element goes under its own resolved name, so the unregistered PlainSprite shows as
    // cc.Node.
    push_native_vector(L, nodes);
    EXPECT_EQ("cc.Node cc.Node cc.Sprite", elementTypesOfTop());

    Vector<Loose*> loose{new Loose(), new Loose()};
    // Loose has no Lua name, so no element is pushed and the table's length is 0.
    push_native_vector(L, loose);
    EXPECT_EQ("", elementTypesOfTop()) << "no Lua type to push them under";
}

TEST_F(ObjectConversions, MapPushUsesTheSameElementRule) {
    Map<std::string, Node*> nodes;
    nodes.insert("plain", PlainSprite::create());
    nodes.insert("sprite", Sprite::create());
    push_native_map(L, nodes);
    // typeOfTop leaves each field on the stack, so the map is at -2 for the second get, and the
    // final pop takes the map and both fields.
    lua_getfield(L, -1, "plain");
    EXPECT_EQ("cc.Node", typeOfTop());
    lua_getfield(L, -2, "sprite");
    EXPECT_EQ("cc.Sprite", typeOfTop());
    lua_pop(L, 3);
}

TEST_F(ObjectConversions, ReadVectorTakesOnlyObjectsOfTheElementType) {
    Node* node = Node::create();
    PhysicsShape* shape = PhysicsShapeCircle::create(1);
    push_native_object(L, "cc.Node", node);
    setGlobalFromTop("node");
    push_native_object(L, "cc.PhysicsShape", shape);
    setGlobalFromTop("shape");
    push_native_object(L, "cc.SimpleAudioEngine", SimpleAudioEngine::getInstance());
    setGlobalFromTop("audio");
    ASSERT_EQ("", run("empty = {}; mixed = {node, 1, 'text', shape, audio}"));

    Vector<Node*> nodes;
    lua_getglobal(L, "empty");
    EXPECT_TRUE(read_native_vector(L, -1, &nodes, "test"));
    EXPECT_EQ(0, nodes.size());
    lua_pop(L, 1);

    lua_getglobal(L, "mixed");
    // Read as Nodes, only node is kept from the five values; the number and the string are
    // skipped, and the answer stays true.
    EXPECT_TRUE(read_native_vector(L, -1, &nodes, "test"));
    ASSERT_EQ(1, nodes.size());
    EXPECT_EQ(node, nodes.at(0));

    Vector<Ref*> refs;
    // Read as Refs, the shape follows node, so table order is kept, and the audio engine is left
    // out.
    EXPECT_TRUE(read_native_vector(L, -1, &refs, "test"));
    ASSERT_EQ(2, refs.size()) << "the plain user data is not an engine object";
    EXPECT_EQ(shape, refs.at(1));
    lua_pop(L, 1);

    lua_pushnumber(L, 3);
    // A number is not a table, and top + 1 holds no table either, so both reads fail.
    EXPECT_FALSE(read_native_vector(L, -1, &nodes, "test"));
    lua_pop(L, 1);
    EXPECT_FALSE(read_native_vector(L, top + 1, &nodes, "test"));
}

TEST_F(ObjectConversions, VariadicArgumentsStopAtTheFirstForeignUserData) {
    Node* node = Node::create();
    Sprite* sprite = Sprite::create();
    ASSERT_EQ(0, top) << "the arguments must sit at 1, 2, 3 ..";
    lua_pushnil(L); // the receiver's place
    push_native_object(L, "cc.Node", node);
    lua_pushnumber(L, 5);
    push_native_object(L, "cc.Sprite", sprite);
    Vector<Node*> nodes;
    // The count excludes the receiver at index 1: zero answers false, and 3 covers indexes 2 to 4,
    // giving node and sprite with the 5 skipped.
    EXPECT_FALSE(read_variadic_object_vector(L, 0, &nodes));
    EXPECT_TRUE(read_variadic_object_vector(L, 3, &nodes));
    ASSERT_EQ(2, nodes.size());
    EXPECT_EQ(sprite, nodes.at(1));

    push_native_object(L, "cc.SimpleAudioEngine", SimpleAudioEngine::getInstance());
    push_native_object(L, "cc.Node", Node::create());
    Vector<Node*> more;
    // With a count of 5 the walk meets the audio engine at index 5 and stops there with false.
    EXPECT_FALSE(read_variadic_object_vector(L, 5, &more));
    EXPECT_EQ(2, more.size()) << "what came before the foreign value stays";
    lua_pop(L, 6);
}

TEST_F(ObjectConversions, LegacyArrayCopiesElementsOfTheClass) {
    Node* kept = Node::create();
    Vector<Node*> out{kept};
    __Array* empty = __Array::create();
    // An empty array answers false and leaves out as it was.
    EXPECT_FALSE(array_to_object_vector(empty, out));
    EXPECT_EQ(1, out.size());

    Node* node = Node::create();
    __Array* mixed = __Array::create();
    mixed->addObject(PhysicsShapeBox::create(Size(1, 1)));
    mixed->addObject(node);
    // The shape is skipped and out ends with node alone, so kept is gone after a successful copy.
    EXPECT_TRUE(array_to_object_vector(mixed, out));
    ASSERT_EQ(1, out.size());
    EXPECT_EQ(node, out.at(0));
}

TEST_F(ObjectConversions, RegistrationRecordsBothMaps) {
    // Sprite is looked up by its native type key, while Armature and the non-Ref SimpleAudioEngine
    // are looked up by class name.
    EXPECT_EQ("cc.Sprite", native_type_lua_names.at(native_type_key(typeid(Sprite))));
    EXPECT_EQ("ccs.Armature", class_lua_names.at("Armature"));
    EXPECT_EQ("cc.SimpleAudioEngine", class_lua_names.at("SimpleAudioEngine"));
}

} // namespace
