// The XML project form of a scene file (README-scene-format.md, "Project form"): elements for
// the nodes, the timeline and its frames, attributes for their fields. Attribute values are
// typed by the field's name; one that does not read as its type is kept as text, so the node
// and timeline readers refuse it with the field's place, as they do for the JSON text.

#include "engine/studio/SceneFile.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <tinyxml2.h>

namespace cocos2d {

namespace {

using rapidjson::Value;
using tinyxml2::XMLElement;

// Text means the attribute's value stays a JSON string.
enum class FieldType { Text, Integer, Boolean, Point };

// Lookup is by exact, case-sensitive name, and every other name is Text. The type depends only on
// the attribute's name, not on its element, so "tag" on a Frame is an integer just as on a Node.
FieldType typeOf(const char* name) {
    static const struct {
        const char* name;
        FieldType type;
    } kTypes[] = {{"version", FieldType::Integer},      {"tag", FieldType::Integer},
                  {"duration", FieldType::Integer},     {"frame", FieldType::Integer},
                  {"visible", FieldType::Boolean},      {"position", FieldType::Point},
                  {"percentPosition", FieldType::Point}};
    for (const auto& entry : kTypes)
        if (std::strcmp(entry.name, name) == 0)
            return entry.type;
    return FieldType::Text;
}

template <typename Number>
bool readNumber(const char* begin, const char* end, Number& number) {
    while (begin != end && *begin == ' ')
        ++begin;
    while (end != begin && end[-1] == ' ')
        --end;
    const auto [stop, fault] = std::from_chars(begin, end, number);
    return begin != end && fault == std::errc() && stop == end;
}

// "x,y": two finite numbers.
bool readPoint(const char* text, Value& out, rapidjson::Document::AllocatorType& allocator) {
    // The text is split at the first comma, so "3, 4.5" gives [3, 4.5], while "1,2,3" fails
    // because "2,3" is not one number.
    const char* comma = std::strchr(text, ',');
    double x = 0;
    double y = 0;
    // from_chars accepts inf and nan spellings, hence the isfinite test.
    if (!comma || !readNumber(text, comma, x) || !readNumber(comma + 1, comma + std::strlen(comma), y) ||
        !std::isfinite(x) || !std::isfinite(y))
        return false;
    out.SetArray();
    out.PushBack(x, allocator).PushBack(y, allocator);
    return true;
}

// False means either that the text is not of the field's type or that the field has no type; the
// caller then keeps the text as a string.
bool readTyped(const char* name, const char* text, Value& out, rapidjson::Document::AllocatorType& allocator) {
    switch (typeOf(name)) {
    case FieldType::Integer: {
        int number = 0;
        if (!readNumber(text, text + std::strlen(text), number))
            return false;
        out.SetInt(number);
        return true;
    }
    case FieldType::Boolean:
        if (std::strcmp(text, "true") != 0 && std::strcmp(text, "false") != 0)
            return false;
        // Only the exact lowercase words pass the check above, so the first letter tells them
        // apart.
        out.SetBool(text[0] == 't');
        return true;
    case FieldType::Point:
        return readPoint(text, out, allocator);
    case FieldType::Text:
        return false;
    }
    return false;
}

class ProjectDecoder {
public:
    explicit ProjectDecoder(rapidjson::Document::AllocatorType& allocator) : _allocator(allocator) {}

    // The root element's attributes become the document's top-level members. Then each Node
    // becomes "root" and each Timeline becomes "timeline".
    bool document(const XMLElement* root, Value& out) {
        if (std::strcmp(root->Name(), "GameFile") != 0)
            return fail(root, "expected the root element <GameFile>");
        attributes(root, out);
        for (const XMLElement* part = root->FirstChildElement(); part; part = part->NextSiblingElement()) {
            const char* name = part->Name();
            // A PropertyGroup is skipped whole, with everything inside it.
            if (std::strcmp(name, "PropertyGroup") == 0)
                continue;
            const bool isNode = std::strcmp(name, "Node") == 0;
            if (!isNode && std::strcmp(name, "Timeline") != 0)
                return fail(part, "expected <PropertyGroup>, <Node> or <Timeline>");
            const char* key = isNode ? "root" : "timeline";
            // A second Node or Timeline is refused rather than replacing the first, so each key
            // appears at most once.
            if (out.HasMember(key))
                return fail(part, "a second one of these");
            Value section;
            if (!(isNode ? node(part, section) : timeline(part, section)))
                return false;
            out.AddMember(Value(key, _allocator), section, _allocator);
        }
        return true;
    }

    const std::string& error() const { return _error; }

private:
    // The parser's own nesting limit bounds this recursion.
    bool node(const XMLElement* element, Value& out) {
        attributes(element, out);
        return elementList(element, "Node", "children", out,
                           [this](const XMLElement* child, Value& value) { return node(child, value); });
    }

    bool timeline(const XMLElement* element, Value& out) {
        attributes(element, out);
        // Frames are leaves: a frame with any child element is refused at that child's line.
        return elementList(element, "Frame", "frames", out, [this](const XMLElement* frame, Value& value) {
            attributes(frame, value);
            return !frame->FirstChildElement() || fail(frame->FirstChildElement(), "a frame holds no elements");
        });
    }

    // The element's child elements, all named `childName`, as the array `key` of `out`.
    template <typename ReadChild>
    bool elementList(const XMLElement* element, const char* childName, const char* key, Value& out,
                     const ReadChild& readChild) {
        // With no child elements the key is left out altogether rather than given an empty array.
        if (!element->FirstChildElement())
            return true;
        Value list(rapidjson::kArrayType);
        // Only elements are walked, so text between them is not read.
        for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (std::strcmp(child->Name(), childName) != 0)
                return fail(child, std::string("expected <") + childName + ">");
            Value value;
            if (!readChild(child, value))
                return false;
            list.PushBack(value, _allocator);
        }
        out.AddMember(Value(key, _allocator), list, _allocator);
        return true;
    }

    void attributes(const XMLElement* element, Value& out) {
        // out is first made an empty object, so the caller's value need not be set beforehand.
        out.SetObject();
        for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next()) {
            Value value;
            if (!readTyped(attribute->Name(), attribute->Value(), value, _allocator))
                value.SetString(attribute->Value(), _allocator);
            out.AddMember(Value(attribute->Name(), _allocator), value, _allocator);
        }
    }

    bool fail(const XMLElement* element, const std::string& what) {
        _error = std::string("line ") + std::to_string(element->GetLineNum()) + ": <" + element->Name() + ">: " + what;
        return false;
    }

    rapidjson::Document::AllocatorType& _allocator;
    std::string _error;
};

} // namespace

bool decodeSceneProject(const std::string& text, rapidjson::Document& document, std::string& error) {
    tinyxml2::XMLDocument xml;
    // A parse that yields no root element is refused as well; ErrorStr is used only when tinyxml2
    // recorded an error.
    if (xml.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !xml.RootElement()) {
        error = std::string("not valid XML: ") + (xml.Error() ? xml.ErrorStr() : "no root element");
        return false;
    }
    ProjectDecoder decoder(document.GetAllocator());
    if (decoder.document(xml.RootElement(), document))
        return true;
    // The partly built tree is dropped, so a caller never sees half a document.
    document.SetNull();
    error = decoder.error();
    return false;
}

} // namespace cocos2d
