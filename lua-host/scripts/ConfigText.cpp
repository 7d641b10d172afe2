/*
 * Reverses the complement-and-mask scrambling of a configuration text in place, stopping at the
 * first zero byte so the terminator survives.
 */
#include "lua-host/scripts/ConfigText.h"

namespace cocos2d {

void descramble_config_text(char* text) {
    if (!text) {
        return;
    }
    for (size_t i = 0; text[i] != 0; ++i) {
        text[i] = static_cast<char>(static_cast<unsigned char>(~static_cast<unsigned char>(text[i])) ^
                                    kConfigTextMask[i % 5]);
    }
}

} // namespace cocos2d
