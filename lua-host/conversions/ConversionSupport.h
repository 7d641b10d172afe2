#pragma once

// Building blocks of the Lua value readers and pushers (not for bindings).
//
// Readers never raise and leave the Lua stack as they found it: fields are fetched raw (no
// metamethod runs, so no Lua code can raise in the middle of a read) and popped by the object
// that fetched them.

#include <lua.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace lua_conversion {

// The absolute stack index of `index` (negative counts from the top), or 0 when it names no
// value on the stack.
int existing_index(lua_State* L, int index);

// tolua++'s table test: only a Lua table passes; an index beyond the top fails.
bool is_table(lua_State* L, int index);

// Whether the value at `index` is a string or a number, and its text (a number as Lua writes
// it, converted from a copy so the value itself stays a number). Empty for other values.
bool is_text(lua_State* L, int index);
std::string text_at(lua_State* L, int index);

// One value fetched raw from the table at absolute index `table`; it sits on the stack top
// for the life of this object, which pops it.
class Field {
public:
    Field(lua_State* L, int table, const char* key);
    Field(lua_State* L, int table, int position);
    ~Field() { lua_pop(_L, 1); }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    int index() const { return _index; }
    int type() const { return lua_type(_L, _index); }
    bool isNil() const { return type() == LUA_TNIL; }
    bool isTable() const { return type() == LUA_TTABLE; }
    // A number, or a string Lua can read as one.
    bool isNumeric() const { return lua_isnumber(_L, _index) != 0; }
    // The Lua number conversion: a numeric string gives its number, any other value 0.
    double number() const { return lua_tonumber(_L, _index); }
    bool isText() const { return is_text(_L, _index); }
    std::string text() const { return text_at(_L, _index); }

private:
    lua_State* _L;
    int _index;
};

// Where a numeric field of a record goes, and how a Lua number is narrowed to it: floats are
// rounded, bytes, ints and GL enums keep the low bits of the number's truncation.
class NumberTarget {
public:
    NumberTarget(float* target) : _kind(Kind::Float), _target(target) {}
    NumberTarget(unsigned char* target) : _kind(Kind::Byte), _target(target) {}
    NumberTarget(int* target) : _kind(Kind::Int), _target(target) {}
    NumberTarget(unsigned int* target) : _kind(Kind::Unsigned), _target(target) {}

    void store(double number) const;

private:
    enum class Kind { Float, Byte, Int, Unsigned };
    Kind _kind;
    void* _target;
};

// One numeric field of a keyed record: its key, where it goes and its value when absent.
struct NumberField {
    const char* key;
    NumberTarget target;
    double fallback = 0.0;
};

// The lenient keyed reader: false when the value at `index` is not a table; otherwise each key in
// order is fetched, an absent one stores its fallback and any other value the Lua number
// conversion of it (a non-numeric value gives 0), and the answer is true.
bool read_lenient_fields(lua_State* L, int index, std::initializer_list<NumberField> fields);

// The strict keyed reader: as the lenient one, but every key must be present; the first absent
// key ends the read with false (the fields before it already stored).
bool read_required_fields(lua_State* L, int index, std::initializer_list<NumberField> fields);

// Pushes a new table holding each (key, number) pair, raw-set in order.
struct NumberEntry {
    // Any arithmetic field: bytes and GL enums go out as their plain values.
    template <class Number>
    NumberEntry(const char* entryKey, Number number) : key(entryKey), value(static_cast<double>(number)) {}

    const char* key;
    double value;
};
void push_number_table(lua_State* L, std::initializer_list<NumberEntry> entries);

// Raw-sets the value on the stack top into the table just below it under `key`, popping it.
void set_field(lua_State* L, const char* key);

// Pushes the value of the field (a number, boolean or text) and raw-sets it into the table on
// the stack top under `key`.
void set_number_field(lua_State* L, const char* key, double value);
void set_boolean_field(lua_State* L, const char* key, bool value);
void set_text_field(lua_State* L, const char* key, const std::string& value);

// Reads the value under `key` of the table at absolute index `table` with `reader` (a value
// reader of this layer) and answers its result.
template <class T>
bool read_field_with(lua_State* L, int table, const char* key, T* out,
                     bool (*reader)(lua_State*, int, T*, const char*)) {
    Field value(L, table, key);
    return reader(L, value.index(), out, nullptr);
}

// As read_field_with, only when the key is present; answers whether it was present.
template <class T>
bool read_present_field(lua_State* L, int table, const char* key, T* out,
                        bool (*reader)(lua_State*, int, T*, const char*)) {
    Field value(L, table, key);
    if (value.isNil())
        return false;
    reader(L, value.index(), out, nullptr);
    return true;
}

// The tables (or native containers) on the path of one recursive conversion. Entering a node
// that is already on the path (a cycle), going deeper than kMaxDepth, or running out of Lua
// stack space refuses, so a recursive conversion ends instead of exhausting either stack.
// The whole conversion also has a budget of kMaxElements nodes and elements: a table shared
// along many paths (each level naming the next one twice, 30 levels down) is read once per
// path, and without the budget that is billions of reads.
class NestingPath {
public:
    static constexpr std::size_t kMaxDepth = 100;
    static constexpr std::size_t kMaxElements = 200000;

    // Enters `node` (counted against the budget), needing `slots` more Lua stack values at this
    // level; false when refused.
    bool enter(lua_State* L, const void* node, int slots);
    void leave() { _nodes.pop_back(); }
    // Counts one element read; false once the budget is spent.
    bool countElement() { return ++_elements <= kMaxElements; }

private:
    std::vector<const void*> _nodes;
    std::size_t _elements = 0;
};

// Holds one entered node of a NestingPath for a scope.
class NestingLevel {
public:
    NestingLevel(NestingPath& path, lua_State* L, const void* node, int slots)
        : _path(path), _entered(path.enter(L, node, slots)) {}
    ~NestingLevel() {
        if (_entered)
            _path.leave();
    }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

    bool entered() const { return _entered; }

private:
    NestingPath& _path;
    bool _entered;
};

} // namespace lua_conversion
