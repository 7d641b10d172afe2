#pragma once

#include <map>
#include <string>
#include <vector>

namespace cocos2d {

class Ref;
class LuaVariant;

using LuaVariantMap = std::map<std::string, LuaVariant>;
using LuaVariantList = std::vector<LuaVariant>;

// A value the stack can push without the caller touching the Lua API: numbers, text, nested
// maps and lists, and engine objects with the Lua type to push them under.
class LuaVariant {
public:
    enum Kind { Integer = 0, Float = 1, Boolean = 2, String = 3, Map = 4, List = 5, Object = 6 };

    LuaVariant(int value) : _kind(Integer), _int(value) {}
    LuaVariant(float value) : _kind(Float), _float(value) {}
    LuaVariant(bool value) : _kind(Boolean), _bool(value) {}
    LuaVariant(const char* value) : _kind(String), _string(value ? value : "") {}
    LuaVariant(std::string value) : _kind(String), _string(std::move(value)) {}
    LuaVariant(LuaVariantMap value) : _kind(Map), _map(std::move(value)) {}
    LuaVariant(LuaVariantList value) : _kind(List), _list(std::move(value)) {}
    LuaVariant(Ref* object, std::string luaType) : _kind(Object), _object(object), _string(std::move(luaType)) {}

    Kind kind() const { return _kind; }
    int intValue() const { return _int; }
    float floatValue() const { return _float; }
    bool boolValue() const { return _bool; }
    const std::string& stringValue() const { return _string; }
    const LuaVariantMap& mapValue() const { return _map; }
    const LuaVariantList& listValue() const { return _list; }
    Ref* objectValue() const { return _object; }
    // For an object: the Lua type name it is pushed under.
    const std::string& objectType() const { return _string; }

private:
    Kind _kind;
    int _int = 0;
    float _float = 0.0f;
    bool _bool = false;
    Ref* _object = nullptr;
    std::string _string;
    LuaVariantMap _map;
    LuaVariantList _list;
};

} // namespace cocos2d
