#pragma once

// Reading one of the engine's small JSON file formats ({"format": <name>, "version": <n>, ...})
// from a file found through FileUtils. Files are bounded in size before they are read and parsed
// with the bounded parser (JsonParse.h).

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace cocos2d {

// Larger files are refused rather than read: every file of these formats is a few kilobytes.
constexpr long kJsonFileMaxBytes = 4L * 1024 * 1024;

// Parses `fileName` into `document` and checks its "format" and "version" members. On any fault
// logs one line "<reader>: <file>: <what>" and answers false.
bool readFormatFile(const std::string& fileName, const char* format, int version, const char* reader,
                    rapidjson::Document& document);

// The two halves of readFormatFile, for readers of formats with more than one encoding: the
// file's bytes (found, and at most kJsonFileMaxBytes), and the check of a decoded document's
// "format" and "version". Each logs its fault as readFormatFile does.
bool readBoundedFile(const std::string& fileName, const char* reader, std::string& bytes);
bool checkFormat(const rapidjson::Document& document, const char* format, int version, const char* reader,
                 const std::string& fileName);

} // namespace cocos2d
