#pragma once

#include <string>

namespace cocos2d {
namespace extension {

enum class UnpackResult { Done, BadArchive, CannotWrite };

// Unpacks a zip archive held in memory into `folder` (which must exist). The whole archive is
// checked first: an entry whose name is absolute or climbs out with "..", or an unpacked total
// above `maxUnpackedBytes`, refuses it as a bad archive before any file is written.
UnpackResult unpackArchive(const std::string& archive, const std::string& folder, size_t maxUnpackedBytes);

} // namespace extension
} // namespace cocos2d
