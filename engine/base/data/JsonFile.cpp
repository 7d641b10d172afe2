/*
 * Reads the engine's small JSON formats. readBoundedFile resolves the file, checks its size and
 * reads it; parseJson decodes it; checkFormat compares the "format" and "version" members.
 * readFormatFile chains these in that order and stops at the first fault, and each step logs its
 * own line.
 */
#include "engine/base/data/JsonFile.h"

#include "engine/base/Log.h"
#include "engine/base/data/JsonFields.h"
#include "engine/base/data/JsonParse.h"
#include "engine/platform/FileUtils.h"

namespace cocos2d {

bool readBoundedFile(const std::string& fileName, const char* reader, std::string& bytes) {
    FileUtils* files = FileUtils::getInstance();
    // An empty name skips the lookup. An unresolved path or a negative size are both reported as
    // not found.
    const std::string path = fileName.empty() ? std::string() : files->fullPathForFilename(fileName);
    const long size = path.empty() ? -1 : files->getFileSize(path);
    if (size < 0) {
        log("%s: %s: file not found", reader, fileName.c_str());
        return false;
    }
    if (size > kJsonFileMaxBytes) {
        log("%s: %s: file larger than %ld bytes", reader, fileName.c_str(), kJsonFileMaxBytes);
        return false;
    }
    // Read only after both checks pass, so a file over kJsonFileMaxBytes is never loaded.
    bytes = files->getStringFromFile(path);
    return true;
}

namespace {

bool hasFormat(const rapidjson::Document& document, const char* format, int version) {
    std::string name;
    int number = 0;
    // The version must be an int equal to `version`, because least and most are the same. A value
    // like 2.0, stored as a double, fails IsInt.
    return json::stringMember(document, "format", &name) && name == format &&
           json::intMember(document, "version", version, version, &number);
}

} // namespace

bool checkFormat(const rapidjson::Document& document, const char* format, int version, const char* reader,
                 const std::string& fileName) {
    if (hasFormat(document, format, version))
        return true;
    log("%s: %s: not a \"%s\" file of version %d", reader, fileName.c_str(), format, version);
    return false;
}

bool readFormatFile(const std::string& fileName, const char* format, int version, const char* reader,
                    rapidjson::Document& document) {
    std::string text;
    if (!readBoundedFile(fileName, reader, text))
        return false;
    // The offset in the log line is a byte index into the file's text.
    if (const JsonParseResult parsed = parseJson(document, text); !parsed) {
        log("%s: %s: not valid JSON: %s (at byte %zu)", reader, fileName.c_str(), parsed.message().c_str(),
            parsed.offset);
        return false;
    }
    return checkFormat(document, format, version, reader, fileName);
}

} // namespace cocos2d
