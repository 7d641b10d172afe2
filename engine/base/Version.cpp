/*
 * Supplies the fixed version text that cocos2dVersion returns.
 */
#include "engine/base/Version.h"

namespace cocos2d {

const char* cocos2dVersion() {
    return "cocos2d-x-3.x (zant engine stand-in)";
}

} // namespace cocos2d
