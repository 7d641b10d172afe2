#pragma once

// The two sign-and-serial texts of the updater: the packaged "rova/ResSignSn" and the local
// "LocalResSignSn" in the Resources folder, both "<sign> <serial>".

#include <string>

namespace zant {

// Splits at blanks, tabs and line feeds; true (and sets sign and serial, serial by atoi) only
// when there are exactly two pieces.
bool parseSignSerial(const std::string& text, std::string& sign, int& serial);

// Replaces resourcesDir + "LocalResSignSn" with "<sign> <serial>" (no line end) through a
// temporary file that is flushed and renamed, so a crash leaves the old state or the new one,
// never an empty or torn file. False when any step fails.
bool writeLocalResSignSn(const std::string& resourcesDir, const std::string& sign, int serial);

// Replaces path with contents the same way: the old file or the new one, never a torn one.
bool replaceFileAtomically(const std::string& path, const std::string& contents);

// The first half of such a replacement for a caller that flushes path + ".tmp" together with
// other files and renames it over path itself: writes it without the flush. False (and nothing
// left) when it cannot be written.
bool writeUnflushedTemporary(const std::string& path, const std::string& contents);

// resourcesDir + "LocalResSignSn", and its text "<sign> <serial>".
std::string localResSignSnPath(const std::string& resourcesDir);
std::string localResSignSnText(const std::string& sign, int serial);

} // namespace zant
