#pragma once

namespace cocos2d {

// The engine's version text, as tools and reports show it.
const char* cocos2dVersion();

} // namespace cocos2d
