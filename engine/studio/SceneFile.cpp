/*
 * Reads a scene file in any of its three forms into one JSON document. readSceneFile reads the
 * file, and parseSceneBytes picks the decoder by content and then checks the document's format and
 * version. Decoder faults are logged here as one line; the header check goes to checkFormat.
 */
#include "engine/studio/SceneFile.h"

#include "engine/base/Log.h"
#include "engine/base/data/JsonFile.h"
#include "engine/base/data/JsonParse.h"

namespace cocos2d {

namespace {

enum class SceneForm { Json, Project, Binary };

// Told apart by content rather than by the file's ending, so a renamed file still reads.
SceneForm formOf(const std::string& bytes) {
    // The magic is compared without its terminating NUL, hence the - 1; input shorter than the
    // magic does not match.
    if (bytes.compare(0, sizeof kSceneBinaryMagic - 1, kSceneBinaryMagic) == 0)
        return SceneForm::Binary;
    // An optional three-byte leading mark is skipped before the first non-blank byte is sought.
    // For example "  <GameFile/>" is Project, while empty or all-blank input falls to Json and
    // fails there.
    std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    start = bytes.find_first_not_of(" \t\r\n", start);
    return start != std::string::npos && bytes[start] == '<' ? SceneForm::Project : SceneForm::Json;
}

bool decodeSceneJson(const std::string& text, rapidjson::Document& document, std::string& error) {
    const JsonParseResult parsed = parseJson(document, text);
    if (!parsed)
        error = "not valid JSON: " + parsed.message() + " (at byte " + std::to_string(parsed.offset) + ")";
    return bool(parsed);
}

} // namespace

bool parseSceneBytes(const std::string& bytes, const std::string& fileName, const char* reader,
                     rapidjson::Document& document) {
    std::string error;
    bool decoded = false;
    switch (formOf(bytes)) {
    case SceneForm::Binary:
        decoded = decodeSceneBinary(bytes, document, error);
        break;
    case SceneForm::Project:
        decoded = decodeSceneProject(bytes, document, error);
        break;
    case SceneForm::Json:
        decoded = decodeSceneJson(bytes, document, error);
        break;
    }
    if (!decoded) {
        log("%s: %s: %s", reader, fileName.c_str(), error.c_str());
        return false;
    }
    // Runs only after a successful decode, so all three forms are checked by the same rule.
    return checkFormat(document, "zant-scene", 1, reader, fileName);
}

bool readSceneFile(const std::string& fileName, const char* reader, rapidjson::Document& document) {
    std::string bytes;
    // The && stops at a failed read, so parseSceneBytes only ever sees bytes that were read.
    return readBoundedFile(fileName, reader, bytes) && parseSceneBytes(bytes, fileName, reader, document);
}

} // namespace cocos2d
