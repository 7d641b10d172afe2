#pragma once

// The one way the program reads JSON from outside (servers, files, scripts): rapidjson's
// iterative parser, so nesting never grows the native stack, and a nesting limit, so no code that
// later walks the document recursively can be driven arbitrarily deep.

#include <cstddef>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>

namespace cocos2d {

// Deepest nesting of arrays and objects accepted; far beyond any file or answer the program
// reads (a layout's widget tree is the deepest, at about two levels per widget).
constexpr unsigned kJsonMaxDepth = 256;

struct JsonParseResult {
    // kParseErrorNone on success; kParseErrorTermination when the input nests too deeply.
    rapidjson::ParseErrorCode code = rapidjson::kParseErrorNone;
    // Byte offset of the error in the input.
    std::size_t offset = 0;
    bool tooDeep = false;

    explicit operator bool() const { return code == rapidjson::kParseErrorNone; }
    // The parser's English text, or "nested deeper than 256 levels".
    std::string message() const;
};

// Parses `length` bytes of `text` (which may be null when length is 0) into `document`. On
// failure the document is left null, whatever it held.
JsonParseResult parseJson(rapidjson::Document& document, const char* text, std::size_t length);

inline JsonParseResult parseJson(rapidjson::Document& document, const std::string& text) {
    return parseJson(document, text.data(), text.size());
}

} // namespace cocos2d
