#pragma once

// Typed access to the members of a JSON document read from outside. rapidjson asserts (or, in a
// build without asserts, reads the wrong union member) when a value is used as a type it is not:
// every reader asks through these instead, so a member of the wrong type, or a member looked up
// in something that is not an object, reads as absent or refused and never as memory.

#include <string>

#include <rapidjson/document.h>

namespace cocos2d::json {

// The member `key` of `value`; null when `value` is not an object or has no such member.
const rapidjson::Value* member(const rapidjson::Value& value, const char* key);

// The member when it is of the named type; null when it is absent or of another type.
const rapidjson::Value* objectMember(const rapidjson::Value& value, const char* key);
const rapidjson::Value* arrayMember(const rapidjson::Value& value, const char* key);

// Each answers false, leaving `out` as it was, when the member is absent, of another type or out
// of range. Numbers must be finite.
bool stringMember(const rapidjson::Value& value, const char* key, std::string* out);
bool intMember(const rapidjson::Value& value, const char* key, int least, int most, int* out);
bool numberMember(const rapidjson::Value& value, const char* key, double least, double most, double* out);
bool boolMember(const rapidjson::Value& value, const char* key, bool* out);

} // namespace cocos2d::json
