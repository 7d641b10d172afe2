#include "lua-host/conversions/LegacyContainerConversions.h"

#include <lua.h>
#include <tolua++.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/data/Vector.h"
#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/conversions/ConversionSupport.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/tolua/tolua_fix.h"

using namespace cocos2d;
using namespace lua_conversion;

namespace {

// Lua stack values one nesting level needs: the table, a key, a value and their copies.
constexpr int kSlotsPerLevel = 4;
// The most an array reserves up front: Lua's length of a sparse table can be far larger than
// its element count.
constexpr ssize_t kMaxReservedCapacity = 1024;
constexpr const char* kEngineObjectType = "cc.Ref";

// Pushes legacy containers and their elements, nesting along one NestingPath.
class LegacyPusher {
public:
    explicit LegacyPusher(lua_State* L) : _L(L) {}

    // Pushes the outermost container (a null one as an empty table), entered on the path so
    // that it is left out where it contains itself.
    template <class Container>
    void pushRoot(Container* container) {
        NestingLevel level(_path, _L, container, kSlotsPerLevel);
        push(container);
    }

private:
    // Each push may run the script (a finalizer at an allocation), which may change the container
    // or let its elements go: the pushes go through a retained copy of its elements.
    void push(__Array* array) {
        Vector<Ref*> kept;
        array_to_object_vector(array, kept);
        lua_newtable(_L);
        int position = 1;
        for (Ref* element : kept) {
            if (pushElement(element))
                lua_rawseti(_L, -2, position++);
        }
    }

    void push(__Dictionary* dictionary) {
        std::vector<std::string> keys;
        Vector<Ref*> kept;
        DictElement* element = nullptr;
        CCDICT_FOREACH(dictionary, element) {
            if (!element->getObject())
                continue;
            keys.push_back(dictionary->getDictType() == __Dictionary::kDictInt ? std::to_string(element->getIntKey())
                                                                               : std::string(element->getStrKey()));
            kept.pushBack(element->getObject());
        }
        lua_newtable(_L);
        for (size_t i = 0; i < keys.size(); ++i) {
            lua_pushlstring(_L, keys[i].data(), keys[i].size());
            if (pushElement(kept.at(static_cast<ssize_t>(i))))
                lua_rawset(_L, -3);
            else
                lua_pop(_L, 1); /* the key of an element left out */
        }
    }

    // Pushes one element and answers true, or pushes nothing and answers false.
    bool pushElement(Ref* object) {
        if (!object)
            return false;
        const char* luaType = registered_lua_type(typeid(*object));
        if (luaType && toluafix_is_registered_type(_L, luaType)) {
            toluafix_push_object(_L, static_cast<int>(object->_ID), &object->_luaID, object, luaType);
            return true;
        }
        if (auto* text = dynamic_cast<__String*>(object)) {
            lua_pushlstring(_L, text->_string.data(), text->_string.size());
        } else if (auto* number = dynamic_cast<__Double*>(object)) {
            lua_pushnumber(_L, number->getValue());
        } else if (auto* single = dynamic_cast<__Float*>(object)) {
            lua_pushnumber(_L, single->getValue());
        } else if (auto* integer = dynamic_cast<__Integer*>(object)) {
            lua_pushinteger(_L, integer->getValue());
        } else if (auto* boolean = dynamic_cast<__Bool*>(object)) {
            lua_pushboolean(_L, boolean->getValue());
        } else if (auto* array = dynamic_cast<__Array*>(object)) {
            return nested(array);
        } else if (auto* dictionary = dynamic_cast<__Dictionary*>(object)) {
            return nested(dictionary);
        } else {
            return false;
        }
        return true;
    }

    // Pushes a nested container unless the path refuses it.
    template <class Container>
    bool nested(Container* container) {
        NestingLevel level(_path, _L, container, kSlotsPerLevel);
        if (level.entered())
            push(container);
        return level.entered();
    }

    lua_State* _L;
    NestingPath _path;
};

// Reads Lua values into legacy objects, following nested tables along one NestingPath.
class LegacyReader {
public:
    explicit LegacyReader(lua_State* L) : _L(L) {}

    enum class Outcome { Read, Skipped, Refused };

    // The element at absolute `index` as an engine object (autoreleased when new).
    Outcome readElement(int index, Ref** out) {
        switch (lua_type(_L, index)) {
        case LUA_TUSERDATA:
            if (!check_usertype_arg(_L, index, kEngineObjectType, false))
                return Outcome::Skipped;
            *out = read_checked_ref(_L, index);
            break;
        case LUA_TTABLE:
            return readNested(index, out);
        case LUA_TSTRING:
            *out = __String::create(text_at(_L, index));
            break;
        case LUA_TBOOLEAN:
            *out = __Bool::create(lua_toboolean(_L, index) != 0);
            break;
        case LUA_TNUMBER:
            *out = __Double::create(lua_tonumber(_L, index));
            break;
        default:
            return Outcome::Skipped;
        }
        return *out ? Outcome::Read : Outcome::Skipped;
    }

    // False when refused (a cycle, too deep, no stack) or out of memory.
    bool readArray(int index, __Array** out) {
        NestingLevel level(_path, _L, lua_topointer(_L, index), kSlotsPerLevel);
        if (!level.entered())
            return false;
        const ssize_t length = static_cast<ssize_t>(lua_objlen(_L, index));
        if (length == 0)
            return true;
        __Array* array = __Array::createWithCapacity(std::min(length, kMaxReservedCapacity));
        if (!array)
            return false;
        for (int i = 1; i <= length; ++i) {
            if (!_path.countElement())
                return false;
            Field element(_L, index, i);
            Ref* object = nullptr;
            const Outcome outcome = readElement(element.index(), &object);
            if (outcome == Outcome::Refused)
                return false;
            if (outcome == Outcome::Read)
                array->addObject(object);
        }
        *out = array;
        return true;
    }

    bool readDictionary(int index, __Dictionary** out) {
        NestingLevel level(_path, _L, lua_topointer(_L, index), kSlotsPerLevel);
        if (!level.entered())
            return false;
        __Dictionary* dictionary = nullptr;
        lua_pushnil(_L);
        while (lua_next(_L, index) != 0) {
            if (!_path.countElement()) {
                lua_pop(_L, 2); /* value and key: the traversal ends here */
                return false;
            }
            if (!is_text(_L, -2)) {
                lua_pop(_L, 1);
                continue;
            }
            if (!dictionary && !(dictionary = __Dictionary::create())) { // at the first accepted key
                lua_pop(_L, 2);                                          /* value and key: the traversal ends here */
                return false;
            }
            Ref* object = nullptr;
            const Outcome outcome = readElement(lua_gettop(_L), &object);
            if (outcome == Outcome::Refused) {
                lua_pop(_L, 2);
                return false;
            }
            if (outcome == Outcome::Read)
                dictionary->setObject(object, text_at(_L, -2));
            lua_pop(_L, 1); /* the value; the key stays for lua_next */
        }
        *out = dictionary;
        return true;
    }

private:
    Outcome readNested(int index, Ref** out) {
        bool isArray;
        {
            Field first(_L, index, 1);
            isArray = !first.isNil();
        }
        bool read;
        if (isArray) {
            __Array* array = nullptr;
            read = readArray(index, &array);
            *out = array;
        } else {
            __Dictionary* dictionary = nullptr;
            read = readDictionary(index, &dictionary);
            *out = dictionary;
        }
        if (!read)
            return Outcome::Refused;
        return *out ? Outcome::Read : Outcome::Skipped;
    }

    lua_State* _L;
    NestingPath _path;
};

} // namespace

void push_array_object(lua_State* L, __Array* array) {
    if (L)
        LegacyPusher(L).pushRoot(array);
}

void push_dictionary_object(lua_State* L, __Dictionary* dictionary) {
    if (L)
        LegacyPusher(L).pushRoot(dictionary);
}

bool read_array_object(lua_State* L, int index, __Array** out) {
    if (!L || !out || !is_table(L, index))
        return false;
    __Array* array = nullptr;
    if (!LegacyReader(L).readArray(existing_index(L, index), &array))
        return false;
    if (array)
        *out = array;
    return true;
}

bool read_dictionary_object(lua_State* L, int index, __Dictionary** out) {
    if (!L || !out || !is_table(L, index))
        return false;
    __Dictionary* dictionary = nullptr;
    if (!LegacyReader(L).readDictionary(existing_index(L, index), &dictionary))
        return false;
    *out = dictionary;
    return true;
}

bool read_variadic_array_object(lua_State* L, int count, __Array** out) {
    if (!L || !out || count <= 0)
        return false;
    __Array* array = __Array::create();
    if (!array)
        return false;
    *out = array;
    const int last = std::min(count, lua_gettop(L) - 1) + 1; /* no overflow for a huge count */
    for (int index = 2; index <= last; ++index) {
        Ref* object = nullptr;
        switch (lua_type(L, index)) {
        case LUA_TNUMBER:
            object = __Integer::create(truncate_to_int32(lua_tonumber(L, index)));
            break;
        case LUA_TSTRING:
            object = __String::create(text_at(L, index));
            break;
        case LUA_TUSERDATA:
            if (!check_usertype_arg(L, index, kEngineObjectType, false))
                return false;
            object = read_checked_ref(L, index);
            break;
        default:
            break;
        }
        if (object)
            array->addObject(object);
    }
    return true;
}
