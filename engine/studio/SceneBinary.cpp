// The binary form of a scene file (README-scene-format.md, "Binary form"). Every length and count
// is checked against the bytes that remain before anything is made for it, and nesting against
// the JSON parser's limit, so a hostile file costs no more memory than its own size.

#include "engine/base/data/JsonParse.h"
#include "engine/studio/SceneFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace cocos2d {

namespace {

enum Tag : uint8_t { Null, False, True, Int, Double, String, Array, Object };

// The smallest encoding of one array element (a tag) and of one object member (an empty key
// and a tag): a count larger than the bytes left allow is refused before it is believed.
constexpr std::size_t kMinElementBytes = 1;
constexpr std::size_t kMinMemberBytes = 4 + 1;

class BinaryDecoder {
public:
    BinaryDecoder(const std::string& bytes, rapidjson::Document::AllocatorType& allocator)
        : _bytes(bytes), _at(sizeof kSceneBinaryMagic - 1), _allocator(allocator) {}

    bool document(rapidjson::Value& out) {
        if (!value(out, 0))
            return false;
        return _at == _bytes.size() || fail("bytes after the document");
    }

    const std::string& error() const { return _error; }

private:
    bool value(rapidjson::Value& out, unsigned depth) {
        if (depth > kJsonMaxDepth)
            return fail("nested deeper than 256 levels");
        uint8_t tag = 0;
        if (!readByte(tag))
            return false;
        switch (tag) {
        case Null:
            out.SetNull();
            return true;
        case False:
            out.SetBool(false);
            return true;
        case True:
            out.SetBool(true);
            return true;
        case Int:
            return readInt(out);
        case Double:
            return readDouble(out);
        case String:
            return readString(out);
        case Array:
            return readArray(out, depth);
        case Object:
            return readObject(out, depth);
        default:
            --_at;
            return fail("unknown value tag");
        }
    }

    bool readInt(rapidjson::Value& out) {
        uint32_t bits = 0;
        if (!readWord(bits, 4))
            return false;
        int32_t number = 0;
        std::memcpy(&number, &bits, sizeof number);
        out.SetInt(number);
        return true;
    }

    bool readDouble(rapidjson::Value& out) {
        uint64_t bits = 0;
        if (!readWord(bits, 8))
            return false;
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        if (!std::isfinite(number))
            return fail("number not finite");
        out.SetDouble(number);
        return true;
    }

    bool readString(rapidjson::Value& out) {
        uint32_t length = 0;
        if (!readCount(length, 1))
            return false;
        out.SetString(_bytes.data() + _at, length, _allocator);
        _at += length;
        return true;
    }

    bool readArray(rapidjson::Value& out, unsigned depth) {
        out.SetArray();
        return readItems(kMinElementBytes, [&] {
            rapidjson::Value element;
            if (!value(element, depth + 1))
                return false;
            out.PushBack(element, _allocator);
            return true;
        });
    }

    bool readObject(rapidjson::Value& out, unsigned depth) {
        out.SetObject();
        return readItems(kMinMemberBytes, [&] {
            rapidjson::Value name;
            rapidjson::Value member;
            if (!readString(name) || !value(member, depth + 1))
                return false;
            out.AddMember(name, member, _allocator);
            return true;
        });
    }

    // A count, then that many items of at least `itemBytes` each.
    template <typename ReadItem>
    bool readItems(std::size_t itemBytes, const ReadItem& readItem) {
        uint32_t count = 0;
        if (!readCount(count, itemBytes))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!readItem())
                return false;
        return true;
    }

    // A length or count whose items, of at least `itemBytes` each, fit in the bytes left.
    bool readCount(uint32_t& count, std::size_t itemBytes) {
        const std::size_t start = _at;
        if (!readWord(count, 4))
            return false;
        if (count > (_bytes.size() - _at) / itemBytes) {
            _at = start;
            return fail("length or count larger than the file");
        }
        return true;
    }

    template <typename Word>
    bool readWord(Word& word, std::size_t size) {
        if (_bytes.size() - _at < size)
            return fail("file ends inside a value");
        word = 0;
        for (std::size_t i = 0; i < size; ++i)
            word |= Word(uint8_t(_bytes[_at + i])) << (8 * i);
        _at += size;
        return true;
    }

    bool readByte(uint8_t& byte) { return readWord(byte, 1); }

    bool fail(const char* what) {
        _error = std::string("not a scene binary: ") + what + " (at byte " + std::to_string(_at) + ")";
        return false;
    }

    const std::string& _bytes;
    std::size_t _at;
    rapidjson::Document::AllocatorType& _allocator;
    std::string _error;
};

} // namespace

bool decodeSceneBinary(const std::string& bytes, rapidjson::Document& document, std::string& error) {
    BinaryDecoder decoder(bytes, document.GetAllocator());
    if (decoder.document(document))
        return true;
    document.SetNull();
    error = decoder.error();
    return false;
}

} // namespace cocos2d
