/*
 * Converts between Lua values and the engine's Value, ValueVector and ValueMap family in both
 * directions, recursing through nested tables and containers. ValueReader and ValuePusher each
 * carry a NestingPath, and every container level enters it through NestingLevel with the
 * container's pointer and kSlotsPerLevel. A table that cannot be entered refuses the whole read; a
 * container that cannot be entered is left out of the push. The public readers collect into a
 * temporary and move into the caller's container only on success.
 */
#include "lua-host/conversions/ValueConversions.h"

#include <lua.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "lua-host/conversions/ConversionSupport.h"

using namespace cocos2d;
using namespace lua_conversion;

namespace {

// Lua stack values one nesting level needs: the table, a key, a value and their copies.
constexpr int kSlotsPerLevel = 4;

// Reads Lua values into Values, following nested tables along one NestingPath.
class ValueReader {
public:
    explicit ValueReader(lua_State* L) : _L(L) {}

    // Read stores a value. Skipped means the Lua type has no Value form, and the caller drops it.
    // Refused comes from a nested table that could not be entered or counted, and it propagates up
    // to fail the whole read.
    enum class Outcome { Read, Skipped, Refused };

    // The value at absolute `index`, by its Lua type.
    Outcome readAny(int index, Value* out) {
        // Lua numbers all become a double Value, so 3 read from Lua comes back as a double, not an
        // integer.
        switch (lua_type(_L, index)) {
        case LUA_TTABLE:
            return readTable(index, out);
        case LUA_TSTRING:
            *out = Value(text_at(_L, index));
            return Outcome::Read;
        case LUA_TBOOLEAN:
            *out = Value(lua_toboolean(_L, index) != 0);
            return Outcome::Read;
        case LUA_TNUMBER:
            *out = Value(static_cast<double>(lua_tonumber(_L, index)));
            return Outcome::Read;
        default:
            return Outcome::Skipped;
        }
    }

    bool readVector(int index, ValueVector* out) {
        // When NestingLevel refuses this table, the read fails; the level is left again when it
        // goes out of scope at return.
        NestingLevel level(_path, _L, lua_topointer(_L, index), kSlotsPerLevel);
        if (!level.entered())
            return false;
        const int length = static_cast<int>(lua_objlen(_L, index));
        for (int i = 1; i <= length; ++i) {
            // Every element counts against the path before its type is looked at, skipped ones
            // included, so a long flat array can refuse the read as well as a deep one.
            if (!_path.countElement())
                return false;
            Field element(_L, index, i);
            Value value;
            // Skipped elements are dropped, so {1, print, 3} reads as the two-element vector [1,
            // 3].
            const Outcome outcome = readAny(element.index(), &value);
            if (outcome == Outcome::Refused)
                return false;
            if (outcome == Outcome::Read)
                out->push_back(std::move(value));
        }
        return true;
    }

    // Reads every pair whose key is a string or number into out[keyOf(key text)].
    template <class Map, class KeyOf>
    bool readMap(int index, Map* out, KeyOf keyOf) {
        NestingLevel level(_path, _L, lua_topointer(_L, index), kSlotsPerLevel);
        if (!level.entered())
            return false;
        lua_pushnil(_L);
        while (lua_next(_L, index) != 0) {
            Value value;
            // Counting happens before the key type is checked, so pairs with non-text keys also
            // use up the allowance.
            const Outcome outcome = !_path.countElement() ? Outcome::Refused
                                    : is_text(_L, -2)     ? readAny(lua_gettop(_L), &value)
                                                          : Outcome::Skipped;
            if (outcome == Outcome::Refused) {
                lua_pop(_L, 2); /* value and key: the traversal ends here */
                return false;
            }
            if (outcome == Outcome::Read)
                (*out)[keyOf(text_at(_L, -2))] = std::move(value);
            lua_pop(_L, 1); /* the value; the key stays for lua_next */
        }
        return true;
    }

private:
    // A table counts as a vector only when t[1] is not nil. A mixed table then reads only its
    // elements 1..length, and {} reads as an empty map.
    Outcome readTable(int index, Value* out) {
        bool isVector;
        {
            Field first(_L, index, 1);
            // The probe is scoped so its value leaves the stack before the table is walked.
            isVector = !first.isNil();
        }
        bool read;
        if (isVector) {
            ValueVector vector;
            read = readVector(index, &vector);
            if (read)
                *out = Value(std::move(vector));
        } else {
            ValueMap map;
            read = readMap(index, &map, [](std::string key) { return key; });
            if (read)
                *out = Value(std::move(map));
        }
        // A refused nested table refuses its parent too, so one over-deep branch fails the whole
        // read rather than being dropped.
        return read ? Outcome::Read : Outcome::Refused;
    }

    lua_State* _L;
    NestingPath _path;
};

// The int of a key text's leading digits, as atoi reads them but saturating at the int range.
int leading_int(const std::string& text) {
    // strtoll skips leading whitespace, takes a sign and stops at the first non-digit: "12ab"
    // gives 12, "abc" gives 0, and "99999999999" saturates to INT_MAX.
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (number > INT_MAX)
        return INT_MAX;
    if (number < INT_MIN)
        return INT_MIN;
    return static_cast<int>(number);
}

template <class Map, class KeyOf>
bool read_map(lua_State* L, int index, Map* out, KeyOf keyOf) {
    if (!L || !out || !is_table(L, index))
        return false;
    // The pairs are read into a fresh map so a refusal midway leaves *out unchanged. After
    // success, entries of *out under other keys stay.
    Map read;
    if (!ValueReader(L).readMap(existing_index(L, index), &read, keyOf))
        return false;
    for (auto& entry : read)
        (*out)[entry.first] = std::move(entry.second);
    return true;
}

// Pushes Values as Lua values, nesting to NestingPath's limits.
class ValuePusher {
public:
    explicit ValuePusher(lua_State* L) : _L(L) {}

    // Pushes the outermost container with `push`, counted as the first nesting level.
    template <class Push>
    void pushRoot(const void* container, Push push) {
        // The root container takes the first level of the path, so nested containers below it are
        // counted from depth two.
        NestingLevel level(_path, _L, container, kSlotsPerLevel);
        push(*this);
    }

    // Pushes one value, or nothing for a value without a Lua form (or a container beyond the
    // nesting limits); answers whether it pushed.
    bool pushAny(const Value& value) {
        switch (value.getType()) {
        case Value::Type::INTEGER:
            lua_pushinteger(_L, value.asInt());
            return true;
        case Value::Type::UNSIGNED:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            lua_pushnumber(_L, value.asDouble());
            return true;
        case Value::Type::BOOLEAN:
            lua_pushboolean(_L, value.asBool());
            return true;
        case Value::Type::STRING: {
            // The string is held in a local so its data stays valid for lua_pushlstring.
            const std::string text = value.asString();
            lua_pushlstring(_L, text.data(), text.size());
            return true;
        }
        case Value::Type::VECTOR:
            // nested pushes nothing and answers false when the level is refused, so the caller
            // leaves that container out entirely.
            return nested(&value, [&] { pushVector(value.asValueVector()); });
        case Value::Type::MAP:
            return nested(&value, [&] { pushMap(value.asValueMap(), [](const std::string& key) { return key; }); });
        case Value::Type::INT_KEY_MAP:
            // Int keys become their decimal text, so {[3] = v} pushed from an int-key map arrives
            // in Lua as {["3"] = v}.
            return nested(&value, [&] { pushMap(value.asIntKeyMap(), [](int key) { return std::to_string(key); }); });
        case Value::Type::NONE:
        // NONE and BYTE have no Lua form; pushAny answers false and pushes nothing.
        case Value::Type::BYTE:
            break;
        }
        return false;
    }

    void pushVector(const ValueVector& values) {
        lua_createtable(_L, static_cast<int>(values.size()), 0);
        int position = 1;
        for (const Value& value : values) {
            // position advances only for pushed values, so omitted ones leave no holes: [1, NONE,
            // 3] gives {1, 3}.
            if (pushAny(value))
                lua_rawseti(_L, -2, position++);
        }
    }

    template <class Map, class KeyText>
    void pushMap(const Map& values, KeyText keyText) {
        lua_createtable(_L, 0, static_cast<int>(values.size()));
        for (const auto& entry : values) {
            const std::string key = keyText(entry.first);
            lua_pushlstring(_L, key.data(), key.size());
            // The key is pushed before it is known whether the value has a Lua form, which is why
            // the else branch removes it.
            if (pushAny(entry.second))
                lua_rawset(_L, -3);
            else
                lua_pop(_L, 1); /* the key of a value left out */
        }
    }

private:
    template <class Push>
    bool nested(const Value* container, Push push) {
        NestingLevel level(_path, _L, container, kSlotsPerLevel);
        if (level.entered())
            push();
        // entered() is tested again after push and reports the same answer as before it.
        return level.entered();
    }

    lua_State* _L;
    NestingPath _path;
};

} // namespace

void push_value(lua_State* L, const Value& value) {
    if (L)
        ValuePusher(L).pushAny(value);
}

void push_value_vector(lua_State* L, const ValueVector& values) {
    if (L)
        ValuePusher(L).pushRoot(&values, [&](ValuePusher& pusher) { pusher.pushVector(values); });
}

void push_value_map(lua_State* L, const ValueMap& values) {
    if (L)
        ValuePusher(L).pushRoot(
            &values, [&](ValuePusher& pusher) { pusher.pushMap(values, [](const std::string& key) { return key; }); });
}

void push_int_key_value_map(lua_State* L, const ValueMapIntKey& values) {
    if (L)
        ValuePusher(L).pushRoot(
            &values, [&](ValuePusher& pusher) { pusher.pushMap(values, [](int key) { return std::to_string(key); }); });
}

// An index past the stack top counts as nothing to read: the answer is true, with out unchanged.
bool read_value(lua_State* L, int index, Value* out) {
    if (!L || !out)
        return false;
    const int absolute = existing_index(L, index);
    if (!absolute)
        return true;
    Value value;
    switch (ValueReader(L).readAny(absolute, &value)) {
    case ValueReader::Outcome::Read:
        *out = std::move(value);
        return true;
    // A skipped value, such as nil or a function, also answers true with *out untouched.
    case ValueReader::Outcome::Skipped:
        return true;
    case ValueReader::Outcome::Refused:
        break;
    }
    return false;
}

bool read_value_map(lua_State* L, int index, ValueMap* out, const char*) {
    return read_map(L, index, out, [](std::string key) { return key; });
}

bool read_int_key_value_map(lua_State* L, int index, ValueMapIntKey* out, const char*) {
    // Keys go through leading_int, so text keys without leading digits all collapse onto 0: {a =
    // 1, b = 2} ends with a single entry under 0.
    return read_map(L, index, out, leading_int);
}

bool read_value_vector(lua_State* L, int index, ValueVector* out) {
    if (!L || !out || !is_table(L, index))
        return false;
    ValueVector read;
    if (!ValueReader(L).readVector(existing_index(L, index), &read))
        return false;
    for (Value& value : read)
        out->push_back(std::move(value));
    return true;
}

// Reads the arguments from stack index 2 onward, leaving index 1 unread; count caps how many are
// taken.
bool read_variadic_value_vector(lua_State* L, int count, ValueVector* out) {
    if (!L || !out || count <= 0)
        return false;
    ValueReader reader(L);
    ValueVector read;
    // With 4 values on the stack and a count of 10, last is min(10, 3) + 1 = 4, so indices 2 to 4
    // are read.
    const int last = std::min(count, lua_gettop(L) - 1) + 1; /* no overflow for a huge count */
    for (int index = 2; index <= last; ++index) {
        Value value;
        const auto outcome = reader.readAny(index, &value);
        if (outcome == ValueReader::Outcome::Refused)
            return false;
        if (outcome == ValueReader::Outcome::Read)
            read.push_back(std::move(value));
    }
    // Values move over only after every argument has been read, so a refused argument leaves *out
    // unchanged.
    for (Value& value : read)
        out->push_back(std::move(value));
    return true;
}
