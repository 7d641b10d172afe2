#pragma once

// Scene files come in three encodings of one document (README-scene-format.md): the JSON text,
// the XML project form that a ".csd" holds and the binary form that a ".csb" holds. Each is
// decoded into the JSON document that the node and timeline readers walk, so the three cannot
// drift apart.

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace cocos2d {

// The first bytes of the binary form.
constexpr char kSceneBinaryMagic[] = "ZSCB";

// Reads the file (found through FileUtils, bounded in size) in whichever form its first bytes
// name, and checks that it is a "zant-scene" document of version 1. On any fault logs one line
// "<reader>: <file>: <what>" and answers false.
bool readSceneFile(const std::string& fileName, const char* reader, rapidjson::Document& document);

// The same over bytes already read; `fileName` only names them in the log line.
bool parseSceneBytes(const std::string& bytes, const std::string& fileName, const char* reader,
                     rapidjson::Document& document);

// One encoding each. On a fault the document is left null and `error` says what and where.
bool decodeSceneBinary(const std::string& bytes, rapidjson::Document& document, std::string& error);
bool decodeSceneProject(const std::string& text, rapidjson::Document& document, std::string& error);

} // namespace cocos2d
