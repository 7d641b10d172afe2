#pragma once

// Arrays saved as property lists (the engine's ".plist" XML form):
//   <plist version="1.0"><array><string>a</string><integer>3</integer>...</array></plist>

#include <string>

namespace cocos2d {

class __Array;

// The array a property-list file holds at its top, found through FileUtils: <string>,
// <integer> and <real> become __String (their text), <true/> and <false/> __Bool, <array> a
// nested __Array and <dict> a __Dictionary with text keys; other elements are left out. An
// empty array (autoreleased) when the file is missing, larger than 8 MiB, not a property list
// with an array at its top, or nested deeper than 64 levels.
__Array* createArrayWithContentsOfFile(const std::string& fileName);

} // namespace cocos2d
