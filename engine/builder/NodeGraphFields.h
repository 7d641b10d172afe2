#pragma once

// Reading the members of a node description in a node graph file. Each reader answers the
// fallback when the member is absent or not of its type, so a loader never reads a value of
// the wrong type; numbers are finite and within the range the engine takes.

#include <string>

#include <rapidjson/document.h>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace cocosbuilder::fields {

std::string text(const rapidjson::Value& description, const char* key, const std::string& fallback = "");
// A finite number within +/- 1e7 (far beyond any position or size on a screen).
float number(const rapidjson::Value& description, const char* key, float fallback);
// An integer within the range of int.
int integer(const rapidjson::Value& description, const char* key, int fallback);
bool flag(const rapidjson::Value& description, const char* key, bool fallback);
// [x, y] of numbers as `number` reads them.
cocos2d::Vec2 pair(const rapidjson::Value& description, const char* key, const cocos2d::Vec2& fallback);
// [r, g, b] or [r, g, b, a] of integers 0-255 (alpha 255 when not given).
cocos2d::Color4B color(const rapidjson::Value& description, const char* key, const cocos2d::Color4B& fallback);

} // namespace cocosbuilder::fields
