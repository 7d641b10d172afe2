// The legacy containers __Array and __Dictionary between native code and Lua.

#include <climits>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Types.h"
#include "lua-host/conversions/LegacyContainerConversions.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "tests/lua-host/ConversionTestKit.h"

using namespace cocos2d;

namespace {

// An engine object of a class without a Lua type.
class Loose : public Ref {
public:
    // It is autoreleased like the engine's create functions, so the containers below hold the only
    // lasting references.
    static Loose* create() {
        auto* loose = new Loose();
        loose->autorelease();
        return loose;
    }
};

class LegacyContainerConversions : public ConversionTest {
protected:
    // The globals "sprite" (a registered cc.Sprite) and "audio" (a cc.SimpleAudioEngine) are made
    // available to every script in this fixture.
    void SetUp() override {
        ConversionTest::SetUp();
        sprite = Sprite::create();
        push_native_object(L, "cc.Sprite", sprite);
        setGlobalFromTop("sprite");
        push_native_object(L, "cc.SimpleAudioEngine", CocosDenshion::SimpleAudioEngine::getInstance());
        setGlobalFromTop("audio");
    }

    // The class of each element as a short tag, in order.
    static std::string tags(__Array* array) {
        // CCARRAY_FOREACH visits the elements in index order, giving for example "sprite 'x' true
        // dict2".
        std::string result;
        Ref* object = nullptr;
        CCARRAY_FOREACH(array, object) {
            result += result.empty() ? "" : " ";
            result += tag(object);
        }
        return result;
    }

    // The casts are tried in turn; __Float has no branch of its own and falls through to "object".
    static std::string tag(Ref* object) {
        if (auto* text = dynamic_cast<__String*>(object))
            return "'" + text->_string + "'";
        if (auto* number = dynamic_cast<__Double*>(object))
            return "d" + std::to_string(number->getValue()).substr(0, 3);
        if (auto* integer = dynamic_cast<__Integer*>(object))
            return "i" + std::to_string(integer->getValue());
        if (auto* boolean = dynamic_cast<__Bool*>(object))
            return boolean->getValue() ? "true" : "false";
        if (auto* array = dynamic_cast<__Array*>(object))
            return "[" + tags(array) + "]";
        if (auto* dictionary = dynamic_cast<__Dictionary*>(object))
            return "dict" + std::to_string(dictionary->count());
        return dynamic_cast<Sprite*>(object) ? "sprite" : "object";
    }

    Sprite* sprite = nullptr;
};

// Loose has no Lua type and is dropped, so the elements after it move down: 2.5 ends up at index
// 3. __Float is pushed as a plain number, and a null array gives an empty table.
TEST_F(LegacyContainerConversions, PushArrayKeepsRegisteredObjectsAndBoxedScalars) {
    __Array* nested = __Array::create(__Integer::create(3), __Bool::create(false), nullptr);
    __Array* array = __Array::create(sprite, __String::create("the string"), Loose::create(), __Double::create(2.5),
                                     nested, __Float::create(0.5f), nullptr);
    const unsigned int countBefore = sprite->getReferenceCount();
    EXPECT_EQ("{[1]=<cc.Sprite>,[2]=\"the string\",[3]=2.5,[4]={[1]=3,[2]=false},[5]=0.5}",
              pushed([&] { push_array_object(L, array); }));
    EXPECT_EQ(countBefore, sprite->getReferenceCount()) << "pushing leaves reference counts as they were";
    EXPECT_EQ("{}", pushed([&] { push_array_object(L, nullptr); }));
}

// The array element and the global are the same user data for the same native object, not two
// separate ones.
TEST_F(LegacyContainerConversions, PushedObjectIsTheSameLuaValue) {
    push_array_object(L, __Array::create(sprite, nullptr));
    lua_rawgeti(L, -1, 1);
    lua_getglobal(L, "sprite");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_pop(L, 3);
}

// Loose is left out here as well. The integer key 7 comes out under the text key "7", and a null
// dictionary gives {}.
TEST_F(LegacyContainerConversions, PushDictionaryUnderItsKeys) {
    __Dictionary* dictionary = __Dictionary::create();
    dictionary->setObject(sprite, "hero");
    dictionary->setObject(__String::create("v"), "k");
    dictionary->setObject(Loose::create(), "loose");
    dictionary->setObject(__Array::create(__Double::create(1), nullptr), "list");
    const unsigned int countBefore = sprite->getReferenceCount();
    EXPECT_EQ("{hero=<cc.Sprite>,k=\"v\",list={[1]=1}}", pushed([&] { push_dictionary_object(L, dictionary); }));
    EXPECT_EQ(countBefore, sprite->getReferenceCount());

    __Dictionary* byInteger = __Dictionary::create();
    byInteger->setObject(__String::create("seven"), 7);
    EXPECT_EQ("{7=\"seven\"}", pushed([&] { push_dictionary_object(L, byInteger); })) << "integer keys as text";
    EXPECT_EQ("{}", pushed([&] { push_dictionary_object(L, nullptr); }));
}

// A container met again inside itself is left out at that point: the array keeps only 1, and the
// dictionary drops "self" as well as the array's own copy of itself.
TEST_F(LegacyContainerConversions, SelfContainingContainersAreLeftOutWhereTheyRecur) {
    __Array* array = __Array::create(__Integer::create(1), nullptr);
    array->addObject(array);
    __Dictionary* dictionary = __Dictionary::create();
    dictionary->setObject(dictionary, "self");
    dictionary->setObject(array, "array");
    EXPECT_EQ("{[1]=1}", pushed([&] { push_array_object(L, array); }));
    EXPECT_EQ("{array={[1]=1}}", pushed([&] { push_dictionary_object(L, dictionary); }));
    // Each container holds a reference to itself, so it would never be freed unless it is emptied.
    dictionary->removeAllObjects(); // break the reference cycles
    array->removeAllObjects();
}

// Numbers become __Double, a table with list elements becomes an array, a keyed table becomes a
// dictionary; {}, print and audio add nothing. Only the sprite gains a reference.
TEST_F(LegacyContainerConversions, ReadArrayByElementType) {
    __Array* untouched = __Array::create();
    __Array* out = untouched;
    EXPECT_TRUE(readLua("{}", [&](int i) { return read_array_object(L, i, &out); }));
    EXPECT_EQ(untouched, out) << "an empty table leaves out";
    for (const char* notATable : {"nil", "'a'", "3"})
        EXPECT_FALSE(readLua(notATable, [&](int i) { return read_array_object(L, i, &out); })) << notATable;
    EXPECT_EQ(untouched, out);

    const unsigned int countBefore = sprite->getReferenceCount();
    EXPECT_TRUE(readLua("{sprite, 'text', true, 2.5, {1, 2}, {a = 1}, {}, print, audio}",
                        [&](int i) { return read_array_object(L, i, &out); }));
    EXPECT_EQ("sprite 'text' true d2.5 [d1.0 d2.0] dict1", tags(out))
        << "the plain user data is no engine object; {} reads as no dictionary";
    EXPECT_EQ(countBefore + 1, sprite->getReferenceCount()) << "the array holds one reference";
}

TEST_F(LegacyContainerConversions, ReadDictionary) {
    __Dictionary* out = __Dictionary::create();
    // The result is true here, but out is set to null, so the old dictionary no longer counts.
    EXPECT_TRUE(readLua("{[true] = 1}", [&](int i) { return read_dictionary_object(L, i, &out); }));
    EXPECT_EQ(nullptr, out) << "no string or number key: no dictionary";

    EXPECT_TRUE(readLua("{1, 2}", [&](int i) { return read_dictionary_object(L, i, &out); }));
    ASSERT_NE(nullptr, out);
    // Number keys are stored as their text, so 1 is found under "1".
    EXPECT_EQ("d1.0", tag(out->objectForKey("1")));
    EXPECT_EQ("d2.0", tag(out->objectForKey("2")));

    EXPECT_TRUE(readLua("{hero = sprite, list = {'a'}, f = print, foreign = audio}",
                        [&](int i) { return read_dictionary_object(L, i, &out); }));
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(2u, out->count());
    EXPECT_EQ(sprite, out->objectForKey("hero"));
    EXPECT_EQ("['a']", tag(out->objectForKey("list")));
    EXPECT_FALSE(readLua("false", [&](int i) { return read_dictionary_object(L, i, &out); }));
}

// A table that reaches itself, directly or through a nested table, makes the read fail, and the
// outputs stay null.
TEST_F(LegacyContainerConversions, CyclicTablesAnswerFalse) {
    ASSERT_EQ("", run("loop = {1} loop[2] = {loop} keyed = {} keyed.me = keyed"));
    __Array* array = nullptr;
    __Dictionary* dictionary = nullptr;
    EXPECT_FALSE(readLua("loop", [&](int i) { return read_array_object(L, i, &array); }));
    EXPECT_FALSE(readLua("keyed", [&](int i) { return read_dictionary_object(L, i, &dictionary); }));
    EXPECT_FALSE(readLua("{keyed}", [&](int i) { return read_array_object(L, i, &array); }));
    EXPECT_EQ(nullptr, array);
    EXPECT_EQ(nullptr, dictionary);
}

// Each level names the next one twice: 2^30 paths, stopped by the element budget.
TEST_F(LegacyContainerConversions, SharedTablesStopAtTheElementBudget) {
    ASSERT_EQ("", run("local t = {1} for i = 1, 30 do t = {t, t} end shared30 = t "
                      "local m = {x = 1} for i = 1, 30 do m = {a = m, b = m} end sharedMap30 = m"));
    __Array* array = nullptr;
    __Dictionary* dictionary = nullptr;
    EXPECT_FALSE(readLua("shared30", [&](int i) { return read_array_object(L, i, &array); }));
    EXPECT_FALSE(readLua("sharedMap30", [&](int i) { return read_dictionary_object(L, i, &dictionary); }));
    // Neither read produces a container when it stops at the budget.
    EXPECT_EQ(nullptr, array);
    EXPECT_EQ(nullptr, dictionary);
}

// The count is the number of arguments after slot 1. With 4, slots 2 to 5 are read: -2.7 becomes
// __Integer -2, the table is skipped, and the result has three elements. A count of 0 returns
// false, and INT_MAX stops at the top of the stack.
TEST_F(LegacyContainerConversions, VariadicArguments) {
    ASSERT_EQ(0, top) << "the arguments must sit at 1, 2, 3 ..";
    lua_pushnil(L); // the receiver's place
    lua_pushnumber(L, -2.7);
    lua_pushstring(L, "s");
    lua_newtable(L);
    lua_getglobal(L, "sprite");
    __Array* out = nullptr;
    EXPECT_FALSE(read_variadic_array_object(L, 0, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_TRUE(read_variadic_array_object(L, 4, &out));
    EXPECT_EQ("i-2 's' sprite", tags(out));
    EXPECT_TRUE(read_variadic_array_object(L, INT_MAX, &out));
    EXPECT_EQ(3, out->count());

    lua_getglobal(L, "audio");
    lua_pushnumber(L, 1);
    __Array* stopped = nullptr;
    // With 6 arguments, the read reaches audio at slot 6 and stops there: the 1 at slot 7 is never
    // read and the elements before it are kept. The stack itself is not changed.
    EXPECT_FALSE(read_variadic_array_object(L, 6, &stopped));
    ASSERT_NE(nullptr, stopped) << "out receives the array on false too";
    EXPECT_EQ("i-2 's' sprite", tags(stopped));
    EXPECT_EQ(7, lua_gettop(L));
    lua_settop(L, 0);
}

// A finalizer that empties the containers, run at the nth collection of a push (Lua collects at
// its allocations): each run before the nth arms the next.
struct EmptyingFinalizer {
    // Counts down once per finalizer run; 0 empties the containers and a negative value does
    // nothing.
    static inline int remaining = 0;
    static inline __Array* array = nullptr;
    static inline __Dictionary* dictionary = nullptr;

    // While runs remain, each one arms a new finalizer, so the containers are emptied at the nth
    // finalizer run instead of the first.
    static int collect(lua_State* L) {
        if (--remaining > 0) {
            arm(L);
        } else if (remaining == 0) {
            array->removeAllObjects();
            dictionary->removeAllObjects();
        }
        return 0;
    }

    // A garbage user data with this finalizer, and a collection due at every allocation.
    static void arm(lua_State* L) {
        // The user data is popped right away, so it is garbage at once and its __gc runs at the
        // next collection that reaches it.
        lua_newuserdata(L, 1);
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, collect);
        lua_setfield(L, -2, "__gc");
        lua_setmetatable(L, -2);
        lua_pop(L, 1);
    }
};

TEST_F(LegacyContainerConversions, PushesWholeElementsWhileAFinalizerEmptiesTheContainer) {
    const std::string text(64, 't'); // longer than a string keeps in place
    // Each round empties the containers at a different finalizer run during the push, from the 1st
    // to the 24th.
    for (int nth = 1; nth <= 24; ++nth) {
        __Array* array = __Array::create();
        __Dictionary* dictionary = __Dictionary::create();
        for (int i = 0; i < 8; ++i) {
            array->addObject(__String::create(text));
            dictionary->setObject(__String::create(text), "k" + std::to_string(i));
        }
        array->addObject(dictionary);
        // The array's only reference is the pool's, the dictionary's the array's and the pool's.
        EmptyingFinalizer::array = array;
        EmptyingFinalizer::dictionary = dictionary;
        EmptyingFinalizer::remaining = nth;
        // A pause of 0 and a very large step multiplier make the collector run at almost every
        // allocation the push makes; the old settings are restored afterwards.
        const int pause = lua_gc(L, LUA_GCSETPAUSE, 0);
        const int stepmul = lua_gc(L, LUA_GCSETSTEPMUL, 1000000);
        // Starting from a finished collection means the armed finalizer's countdown is spent
        // during the push itself.
        lua_gc(L, LUA_GCCOLLECT, 0);
        EmptyingFinalizer::arm(L);
        push_array_object(L, array);
        EmptyingFinalizer::remaining = -1; /* a run still pending does nothing */
        lua_gc(L, LUA_GCSETPAUSE, pause);
        lua_gc(L, LUA_GCSETSTEPMUL, stepmul);
        // Finalizer runs still pending then happen while remaining is -1, so they leave the
        // containers alone.
        lua_gc(L, LUA_GCCOLLECT, 0);
        const std::string whole = "\"" + text + "\"";
        const std::string answer = canonicalAt(-1);
        lua_pop(L, 1);
        // Every quote found must start a complete 64-character string value, so a string cut short
        // or freed during the push would fail; the search goes on past each matched string.
        for (size_t at = answer.find('"'); at != std::string::npos; at = answer.find('"', at + whole.size()))
            ASSERT_EQ(whole, answer.substr(at, whole.size())) << "collection " << nth << ": " << answer;
    }
}

// The sprite, the string, the boolean and the two-entry dictionary come back as the same kinds of
// objects.
TEST_F(LegacyContainerConversions, RoundTrip) {
    __Dictionary* dictionary = __Dictionary::create();
    dictionary->setObject(__String::create("v"), "k");
    dictionary->setObject(__Double::create(4), "n");
    __Array* original = __Array::create(sprite, __String::create("x"), __Bool::create(true), dictionary, nullptr);
    push_array_object(L, original);
    __Array* back = nullptr;
    EXPECT_TRUE(read_array_object(L, -1, &back));
    lua_pop(L, 1);
    EXPECT_EQ("sprite 'x' true dict2", tags(back));
}

} // namespace
