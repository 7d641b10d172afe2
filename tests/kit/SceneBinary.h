#pragma once

// Scene files in their binary form (engine/studio/README-scene-format.md) for tests: a JSON
// text encoded value by value, and the raw pieces to build damaged or hostile ones by hand.

#include <cstdint>
#include <string>

namespace testkit {

// The magic, then the JSON text's document encoded (integers that fit 32 bits as integers,
// other numbers as doubles). The text must be valid JSON.
std::string sceneBinary(const std::string& json);

// Raw pieces: a tag byte, a 32-bit little-endian word, a length-prefixed string.
std::string sceneTag(uint8_t tag);
std::string sceneWord(uint32_t word);
std::string sceneString(const std::string& text);

} // namespace testkit
