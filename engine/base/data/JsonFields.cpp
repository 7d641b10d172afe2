/*
 * Gives checked access to JSON members. member does the object test and lookup once, and each
 * typed helper builds on it. Each helper tests the type, and any range, before calling the
 * matching getter, so no getter runs on a value of the wrong kind. Outputs are written only after
 * every check passes.
 */
#include "engine/base/data/JsonFields.h"

#include <cmath>

namespace cocos2d::json {

const rapidjson::Value* member(const rapidjson::Value& value, const char* key) {
    if (!value.IsObject())
        return nullptr;
    const auto found = value.FindMember(key);
    // FindMember is reached only on an object, since the IsObject test above returns first.
    return found == value.MemberEnd() ? nullptr : &found->value;
}

const rapidjson::Value* objectMember(const rapidjson::Value& value, const char* key) {
    const rapidjson::Value* found = member(value, key);
    return found && found->IsObject() ? found : nullptr;
}

const rapidjson::Value* arrayMember(const rapidjson::Value& value, const char* key) {
    const rapidjson::Value* found = member(value, key);
    return found && found->IsArray() ? found : nullptr;
}

bool stringMember(const rapidjson::Value& value, const char* key, std::string* out) {
    const rapidjson::Value* found = member(value, key);
    if (!found || !found->IsString())
        return false;
    // The explicit length copies strings with embedded NUL bytes whole.
    out->assign(found->GetString(), found->GetStringLength());
    return true;
}

bool intMember(const rapidjson::Value& value, const char* key, int least, int most, int* out) {
    const rapidjson::Value* found = member(value, key);
    // IsInt is false for fractions and for numbers outside int. So 3.5 or 3000000000 is refused
    // before the range test is even reached.
    if (!found || !found->IsInt() || found->GetInt() < least || found->GetInt() > most)
        return false;
    *out = found->GetInt();
    return true;
}

bool numberMember(const rapidjson::Value& value, const char* key, double least, double most, double* out) {
    const rapidjson::Value* found = member(value, key);
    if (!found || !found->IsNumber())
        return false;
    // GetDouble also converts integer numbers, so 3 reads as 3.0.
    const double number = found->GetDouble();
    // NaN compares false against both bounds, so without the isfinite test it would pass the range
    // check.
    if (!std::isfinite(number) || number < least || number > most)
        return false;
    *out = number;
    return true;
}

bool boolMember(const rapidjson::Value& value, const char* key, bool* out) {
    const rapidjson::Value* found = member(value, key);
    if (!found || !found->IsBool())
        return false;
    *out = found->GetBool();
    return true;
}

} // namespace cocos2d::json
