/*
 * Parses JSON with a nesting limit. parseJson drives rapidjson's iterative Reader with a
 * DepthLimitedHandler, which passes every SAX event on to the Document but refuses to start a
 * container past kJsonMaxDepth. That refusal stops the reader with a termination error. The result
 * records the error along with the tooDeep flag, so message can explain it. Document::Populate
 * runs the reader and the document, cleared first, keeps a value only when parsing succeeds.
 */
#include "engine/base/data/JsonParse.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace cocos2d {

namespace {

// Passes the parser's events on to the document, refusing to open a container past the limit.
class DepthLimitedHandler {
public:
    // Holds only a reference, so the document must outlive the handler.
    explicit DepthLimitedHandler(rapidjson::Document& document) : _document(document) {}

    bool tooDeep() const { return _tooDeep; }

    bool Null() { return _document.Null(); }
    bool Bool(bool value) { return _document.Bool(value); }
    bool Int(int value) { return _document.Int(value); }
    bool Uint(unsigned value) { return _document.Uint(value); }
    bool Int64(int64_t value) { return _document.Int64(value); }
    bool Uint64(uint64_t value) { return _document.Uint64(value); }
    bool Double(double value) { return _document.Double(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return _document.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return _document.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return _document.Key(text, length, copy); }
    bool StartObject() { return open() && _document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        // An end event only follows a start that was accepted, so the depth never drops below
        // zero.
        --_depth;
        return _document.EndObject(members);
    }
    bool StartArray() { return open() && _document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --_depth;
        return _document.EndArray(elements);
    }

private:
    bool open() {
        // Depth counts open containers. With a limit of 256, the 256th nested container opens and
        // the 257th is refused.
        if (_depth == kJsonMaxDepth) {
            _tooDeep = true;
            return false;
        }
        ++_depth;
        return true;
    }

    rapidjson::Document& _document;
    unsigned _depth = 0;
    bool _tooDeep = false;
};

} // namespace

std::string JsonParseResult::message() const {
    if (tooDeep)
        return "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
    // Any other failure uses the rapidjson English text for its code.
    return rapidjson::GetParseError_En(code);
}

JsonParseResult parseJson(rapidjson::Document& document, const char* text, std::size_t length) {
    // When the length is 0 an empty literal is used instead, so a null text pointer is never
    // handed to the stream.
    rapidjson::MemoryStream bytes(length ? text : "", length);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
    DepthLimitedHandler handler(document);
    JsonParseResult result;
    // Populate moves the finished root into the document and drops partial values on failure.
    auto generate = [&](rapidjson::Document& target) {
        rapidjson::Reader reader;
        // The iterative flag keeps the parser's nesting state off the native call stack.
        const rapidjson::ParseResult parsed = reader.Parse<rapidjson::kParseIterativeFlag>(input, handler);
        result.code = parsed.Code();
        result.offset = parsed.Offset();
        // The flag tells a depth refusal apart from the same termination code caused by anything
        // else.
        result.tooDeep = handler.tooDeep();
        return !parsed.IsError();
    };
    // Cleared first so nothing from an earlier parse survives a failed one.
    document.SetNull();
    document.Populate(generate);
    return result;
}

} // namespace cocos2d
