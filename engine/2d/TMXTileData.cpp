#include "engine/2d/TMXTileData.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace cocos2d {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// One tag as written: `<name a="v" b='w'>`, `<name/>` or `</name>`.
struct Tag {
    std::string_view name;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    bool closing = false;     // </name>
    bool selfClosing = false; // <name/>

    const std::string_view* attribute(std::string_view wanted) const {
        for (const auto& attribute : attributes)
            if (attribute.first == wanted)
                return &attribute.second;
        return nullptr;
    }
};

// A cursor over the text that follows its markup; any step it cannot follow exactly fails.
class Scanner {
public:
    explicit Scanner(const std::string& text) : _text(text) {}

    size_t at() const { return _at; }
    void skipTo(size_t at) { _at = at; }
    // Characters from the cursor to the next `what`; npos when there is none.
    size_t distanceTo(std::string_view what) const {
        const size_t found = _text.find(what, _at);
        return found == std::string::npos ? found : found - _at;
    }
    bool atEnd() const { return _at >= _text.size(); }
    bool startsWith(std::string_view prefix) const {
        return std::string_view(_text).substr(_at, prefix.size()) == prefix;
    }
    // At the end tag of `name` (its name alone, not a longer one).
    bool atEndTag(std::string_view name) const {
        const size_t after = _at + 2 + name.size();
        return startsWith("</") && std::string_view(_text).substr(_at + 2, name.size()) == name &&
               after < _text.size() && (_text[after] == '>' || isBlank(_text[after]));
    }

    void skipBlanks() {
        while (!atEnd() && isBlank(_text[_at]))
            ++_at;
    }

    // Text up to the next '<'.
    std::string_view text() {
        const size_t start = _at;
        const size_t next = _text.find('<', _at);
        _at = next == std::string::npos ? _text.size() : next;
        return std::string_view(_text).substr(start, _at - start);
    }

    // Past a comment, a processing instruction, a CDATA section or a declaration without an
    // internal subset; false when the markup at the cursor is none of those or is not closed.
    bool skipOther() {
        if (startsWith("<!--"))
            return skipPast("-->");
        if (startsWith("<![CDATA["))
            return skipPast("]]>");
        if (startsWith("<?"))
            return skipPast("?>");
        if (startsWith("<!")) {
            const size_t close = _text.find('>', _at);
            if (close == std::string::npos || _text.find('[', _at) < close)
                return false;
            _at = close + 1;
            return true;
        }
        return false;
    }

    // Reuses the tag's room: a map's tags are read by the million.
    bool readTag(Tag& tag) {
        tag.name = std::string_view();
        tag.attributes.clear();
        tag.closing = false;
        tag.selfClosing = false;
        if (!startsWith("<"))
            return false;
        ++_at;
        if (startsWith("/")) {
            tag.closing = true;
            ++_at;
        }
        tag.name = name();
        if (tag.name.empty())
            return false;
        while (true) {
            skipBlanks();
            if (atEnd())
                return false;
            if (_text[_at] == '>') {
                ++_at;
                return true;
            }
            if (!tag.closing && startsWith("/>")) {
                tag.selfClosing = true;
                _at += 2;
                return true;
            }
            if (tag.closing)
                return false;
            const std::string_view key = name();
            skipBlanks();
            if (key.empty() || atEnd() || _text[_at] != '=')
                return false;
            ++_at;
            skipBlanks();
            if (atEnd() || (_text[_at] != '"' && _text[_at] != '\''))
                return false;
            const char quote = _text[_at++];
            const size_t close = _text.find(quote, _at);
            if (close == std::string::npos)
                return false;
            const std::string_view value = std::string_view(_text).substr(_at, close - _at);
            // As the document would: no markup in a value, no attribute twice.
            if (value.find('<') != std::string_view::npos || tag.attribute(key))
                return false;
            tag.attributes.emplace_back(key, value);
            _at = close + 1;
        }
    }

private:
    std::string_view name() {
        const size_t start = _at;
        while (!atEnd() && isNameChar(_text[_at]))
            ++_at;
        return std::string_view(_text).substr(start, _at - start);
    }

    bool skipPast(std::string_view end) {
        const size_t found = _text.find(end, _at);
        if (found == std::string::npos)
            return false;
        _at = found + end.size();
        return true;
    }

    const std::string& _text;
    size_t _at = 0;
};

long declaredInt(const Tag& tag, std::string_view name) {
    const std::string_view* value = tag.attribute(name);
    if (!value || value->empty() || value->size() > 9 ||
        value->find_first_not_of("0123456789") != std::string_view::npos)
        return -1;
    return std::strtol(std::string(*value).c_str(), nullptr, 10);
}

// How many tiles a layer may hold: what it declares, or the bound when its size is not plain.
size_t tileCap(const Tag& layer, size_t maxTiles) {
    const long width = declaredInt(layer, "width");
    const long height = declaredInt(layer, "height");
    if (width <= 0 || height <= 0 || size_t(width) * size_t(height) > maxTiles)
        return maxTiles;
    return size_t(width) * size_t(height);
}

void keep(TMXTakenTiles& taken, std::uint32_t gid, size_t cap) {
    if (taken.tiles.size() < cap)
        taken.tiles.push_back(gid);
    else
        taken.readable = false;
}

// <tile .../> elements (or <tile ...></tile>) with blanks between them, up to </data>.
bool readTileElements(Scanner& scan, TMXTakenTiles& taken, size_t cap) {
    taken.readable = true;
    Tag tag;
    Tag end;
    while (true) {
        scan.skipBlanks();
        if (scan.startsWith("</"))
            return true;
        if (!scan.readTag(tag) || tag.closing || tag.name != "tile")
            return false;
        if (!tag.selfClosing) {
            scan.skipBlanks();
            if (!scan.readTag(end) || !end.closing || end.name != "tile")
                return false;
        }
        std::uint32_t gid = 0;
        if (const std::string_view* value = tag.attribute("gid")) {
            if (value->find('&') != std::string_view::npos)
                return false;
            const char* c = value->data();
            if (!readTmxGid(c, c + value->size(), &gid))
                taken.readable = false;
        }
        keep(taken, gid, cap);
    }
}

// The content of a <data> element at the cursor (just past its start tag), as the tiles it
// holds; false, with the cursor wherever it stopped, when it is not of the forms read here.
bool readData(Scanner& scan, const Tag& data, TMXTakenTiles& taken, size_t cap) {
    const std::string_view* encoding = data.attribute("encoding");
    if (encoding && *encoding != "csv")
        return false;
    // Room for as many tiles as the data's length can hold, so a valid layer's GIDs are all the
    // memory it takes: a GID in CSV takes two characters at least, a <tile/> seven.
    const size_t length = scan.distanceTo("</data");
    if (length != std::string::npos)
        taken.tiles.reserve(std::min(cap, length / (encoding ? 2 : 7) + 1));
    if (!encoding)
        return readTileElements(scan, taken, cap);
    const std::string_view text = scan.text();
    if (text.find('&') != std::string_view::npos)
        return false;
    taken.readable = readCsvGids(text, taken.tiles, cap);
    return true;
}

} // namespace

bool readTmxGid(const char*& c, const char* end, std::uint32_t* out) {
    const char* at = c;
    while (at < end && isBlank(*at))
        ++at;
    if (at < end && *at == '+')
        ++at;
    const char* digits = at;
    std::uint64_t value = 0;
    for (; at < end && *at >= '0' && *at <= '9'; ++at) {
        value = value * 10 + std::uint64_t(*at - '0');
        if (value > 0xffffffffull)
            return false;
    }
    if (at == digits)
        return false;
    *out = std::uint32_t(value);
    c = at;
    return true;
}

bool readCsvGids(std::string_view text, std::vector<std::uint32_t>& tiles, size_t cap) {
    const char* c = text.data();
    const char* end = c + text.size();
    while (true) {
        while (c < end && isBlank(*c))
            ++c;
        if (c == end)
            return true;
        std::uint32_t gid = 0;
        if (tiles.size() == cap || !readTmxGid(c, end, &gid))
            return false;
        tiles.push_back(gid);
        while (c < end && isBlank(*c))
            ++c;
        if (c < end && *c == ',')
            ++c;
    }
}

TMXTileScan takeTileData(const std::string& xml, size_t maxTilesPerLayer) {
    TMXTileScan scan;
    Scanner cursor(xml);
    std::vector<std::string_view> open;
    bool inMap = false; // inside the first top-level <map>
    bool mapSeen = false;
    bool layerHasData = false;
    size_t copied = 0; // of the text, into the skeleton
    size_t layerCap = 0;
    Tag tag;
    while (!cursor.atEnd()) {
        cursor.text();
        if (cursor.atEnd())
            break;
        if (cursor.startsWith("<!") || cursor.startsWith("<?")) {
            if (!cursor.skipOther())
                break;
            continue;
        }
        if (!cursor.readTag(tag))
            break;
        if (tag.closing) {
            if (open.empty() || open.back() != tag.name)
                break;
            open.pop_back();
            inMap = inMap && !open.empty();
            continue;
        }
        const size_t depth = open.size();
        if (depth == 0 && tag.name == "map" && !mapSeen) {
            mapSeen = true;
            inMap = !tag.selfClosing;
        } else if (inMap && depth == 1 && tag.name == "layer") {
            scan.layers.emplace_back();
            layerHasData = false;
            layerCap = tileCap(tag, maxTilesPerLayer);
        } else if (inMap && depth == 2 && open[1] == "layer" && tag.name == "data" && !layerHasData) {
            layerHasData = true;
            if (!tag.selfClosing) {
                const size_t start = cursor.at();
                TMXTakenTiles taken;
                if (readData(cursor, tag, taken, layerCap) && cursor.atEndTag("data")) {
                    scan.skeleton.append(xml, copied, start - copied);
                    copied = cursor.at();
                    taken.taken = true;
                    scan.layers.back() = std::move(taken);
                } else {
                    // Left to the document: the scan goes on from the data's start.
                    cursor.skipTo(start);
                }
            }
        }
        if (!tag.selfClosing)
            open.push_back(tag.name);
    }
    // Nothing taken leaves the skeleton empty: the text is read as it is.
    if (copied > 0)
        scan.skeleton.append(xml, copied, std::string::npos);
    return scan;
}

} // namespace cocos2d
