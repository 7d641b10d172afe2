/*
 * Turns the build's scrambled script key and sign back into plain text with a five-entry mask. It
 * hands them to the Lua stack and zeroes the buffers afterwards.
 */
#include "client/boot/BootText.h"

#include "lua-host/LuaStack.h"
#include "lua-host/ScriptKeyConfig.h"

#include <algorithm>
#include <cstring>

namespace {

// The build scrambles with lua-host's mask (ConfigText.h); the two must stay the same.
constexpr uintptr_t kMask[kBootTextMaskSize] = {
    cocos2d::kConfigTextMask[0], cocos2d::kConfigTextMask[1], cocos2d::kConfigTextMask[2],
    cocos2d::kConfigTextMask[3], cocos2d::kConfigTextMask[4],
};

// A buffer the compiler may not drop as a dead store.
void wipe(char* text, size_t size) {
    // Writes through a volatile pointer cannot be removed by the compiler, so the plain text does
    // not outlive the call.
    volatile char* bytes = text;
    for (size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}

} // namespace

void descrambleBootText(char* text, const uintptr_t* mask) {
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        text[i] = static_cast<char>(static_cast<unsigned char>(~byte) ^ static_cast<unsigned char>(mask[i % 5]));
    }
}

const uintptr_t* bootTextMask() {
    return kMask;
}

void setBootScriptKeyAndSign(cocos2d::LuaStack* stack) {
    // The one extra zero byte keeps the copy terminated for the strlen in descrambleBootText.
    char key[cocos2d::kScrambledScriptKey.size() + 1] = {};
    char sign[cocos2d::kScrambledScriptSign.size() + 1] = {};
    std::copy(cocos2d::kScrambledScriptKey.begin(), cocos2d::kScrambledScriptKey.end(), key);
    std::copy(cocos2d::kScrambledScriptSign.begin(), cocos2d::kScrambledScriptSign.end(), sign);
    descrambleBootText(key, kMask);
    descrambleBootText(sign, kMask);
    // The lengths are measured again after descrambling, so each one stops at the first zero byte
    // of the plain text.
    stack->setScriptKeyAndSign(key, static_cast<int>(std::strlen(key)), sign, static_cast<int>(std::strlen(sign)));
    wipe(key, sizeof(key));
    wipe(sign, sizeof(sign));
}
