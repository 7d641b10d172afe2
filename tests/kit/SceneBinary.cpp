/*
 * Parses JSON text and encodes it recursively into the scene binary form. Each value is one tag
 * byte followed by its payload, written as 32-bit little-endian words or length-prefixed strings.
 * Arrays and objects give their element count before their contents. The same three piece builders
 * are exported so tests can assemble inputs by hand.
 */
#include "tests/kit/SceneBinary.h"

#include "engine/studio/SceneFile.h"

#include <rapidjson/document.h>

#include <cstring>
#include <stdexcept>

namespace testkit {

namespace {

enum Tag : uint8_t { Null, False, True, Int, Double, String, Array, Object };

std::string encode(const rapidjson::Value& value) {
    if (value.IsNull())
        return sceneTag(Null);
    if (value.IsBool())
        return sceneTag(value.GetBool() ? True : False);
    // IsInt holds only for values that fit a signed 32-bit int; larger integers and fractions fall
    // through to the double case.
    if (value.IsInt())
        return sceneTag(Int) + sceneWord(uint32_t(value.GetInt()));
    if (value.IsNumber()) {
        const double number = value.GetDouble();
        uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        // The double's bit pattern is written low word first, so all eight bytes come out
        // little-endian.
        return sceneTag(Double) + sceneWord(uint32_t(bits)) + sceneWord(uint32_t(bits >> 32));
    }
    if (value.IsString())
        return sceneTag(String) + sceneString(std::string(value.GetString(), value.GetStringLength()));
    if (value.IsArray()) {
        std::string bytes = sceneTag(Array) + sceneWord(value.Size());
        for (const rapidjson::Value& element : value.GetArray())
            bytes += encode(element);
        return bytes;
    }
    std::string bytes = sceneTag(Object) + sceneWord(value.MemberCount());
    for (const auto& member : value.GetObject())
        bytes += sceneString(member.name.GetString()) + encode(member.value);
    return bytes;
}

} // namespace

std::string sceneBinary(const std::string& json) {
    rapidjson::Document document;
    if (document.Parse(json.c_str()).HasParseError())
        throw std::invalid_argument("sceneBinary: not JSON: " + json);
    return cocos2d::kSceneBinaryMagic + encode(document);
}

std::string sceneTag(uint8_t tag) {
    return std::string(1, char(tag));
}

std::string sceneWord(uint32_t word) {
    std::string bytes;
    // Low byte first: 0x01020304 gives the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes += char((word >> (8 * i)) & 0xFF);
    return bytes;
}

std::string sceneString(const std::string& text) {
    return sceneWord(uint32_t(text.size())) + text;
}

} // namespace testkit
