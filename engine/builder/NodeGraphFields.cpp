/*
 * Reads typed fields from a node description, returning the given fallback whenever the key is
 * missing, its value has the wrong type, or it is out of range. A bad field therefore never stops
 * a read; it just keeps the default.
 */
#include "engine/builder/NodeGraphFields.h"

#include "engine/base/data/JsonFields.h"

#include <cmath>
#include <limits>

namespace cocosbuilder::fields {

namespace {

// A magnitude limit on every number read, in both directions.
constexpr double kLargest = 1e7;

bool finite_number(const rapidjson::Value& value, double* out) {
    if (!value.IsNumber())
        return false;
    const double number = value.GetDouble();
    // NaN, infinities and anything beyond 1e7 in magnitude are rejected; for example, 2e7 falls
    // back.
    if (!std::isfinite(number) || std::fabs(number) > kLargest)
        return false;
    *out = number;
    return true;
}

bool channel(const rapidjson::Value& value, unsigned char* out) {
    // Only integer JSON values from 0 to 255 pass; 255.0 is a double in rapidjson and fails IsInt.
    if (!value.IsInt() || value.GetInt() < 0 || value.GetInt() > 255)
        return false;
    *out = static_cast<unsigned char>(value.GetInt());
    return true;
}

} // namespace

std::string text(const rapidjson::Value& description, const char* key, const std::string& fallback) {
    const rapidjson::Value* value = cocos2d::json::member(description, key);
    // The copy uses the stored length, so a string holding NUL bytes is kept whole.
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : fallback;
}

float number(const rapidjson::Value& description, const char* key, float fallback) {
    const rapidjson::Value* value = cocos2d::json::member(description, key);
    double number = 0;
    // Narrowed to float only after the range check.
    return value && finite_number(*value, &number) ? static_cast<float>(number) : fallback;
}

int integer(const rapidjson::Value& description, const char* key, int fallback) {
    const rapidjson::Value* value = cocos2d::json::member(description, key);
    // IsInt rejects fractions and integers outside int range, so 1.5 or 3000000000 falls back.
    return value && value->IsInt() ? value->GetInt() : fallback;
}

bool flag(const rapidjson::Value& description, const char* key, bool fallback) {
    const rapidjson::Value* value = cocos2d::json::member(description, key);
    return value && value->IsBool() ? value->GetBool() : fallback;
}

cocos2d::Vec2 pair(const rapidjson::Value& description, const char* key, const cocos2d::Vec2& fallback) {
    const rapidjson::Value* value = cocos2d::json::member(description, key);
    double x = 0;
    double y = 0;
    // Exactly two finite numbers are needed; [1] or [1, 2, 3] falls back.
    if (!value || !value->IsArray() || value->Size() != 2 || !finite_number((*value)[0], &x) ||
        !finite_number((*value)[1], &y))
        return fallback;
    return cocos2d::Vec2(static_cast<float>(x), static_cast<float>(y));
}

cocos2d::Color4B color(const rapidjson::Value& description, const char* key, const cocos2d::Color4B& fallback) {
    const rapidjson::Value* value = cocos2d::json::member(description, key);
    if (!value || !value->IsArray() || (value->Size() != 3 && value->Size() != 4))
        return fallback;
    // Alpha stays 255 when three channels are given, so [255, 0, 0] is opaque red.
    unsigned char rgba[4] = {0, 0, 0, 255};
    for (rapidjson::SizeType i = 0; i < value->Size(); ++i) {
        // One bad channel discards the whole color, not just that channel.
        if (!channel((*value)[i], &rgba[i]))
            return fallback;
    }
    return cocos2d::Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
}

} // namespace cocosbuilder::fields
