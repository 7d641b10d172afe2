#pragma once

// The script key and sign are kept in the program only in scrambled form (lua-host/scripts/ConfigText.h
// scrambles them at build time from the ZANT_SCRIPT_KEY and ZANT_SCRIPT_SIGN settings) and made
// plain in a local buffer just before use.

#include <cstddef>
#include <cstdint>

struct lua_State;

namespace cocos2d {
class LuaStack;
}

// Five mask entries; only the low byte of each counts.
constexpr size_t kBootTextMaskSize = 5;

// In place, up to the text's first zero byte (measured before the first change): every byte
// becomes its complement combined by exclusive or with the low byte of mask[i % 5].
void descrambleBootText(char* text, const uintptr_t* mask);

// The mask that matches the build's scrambled texts.
const uintptr_t* bootTextMask();

// Descrambles the build's key and sign and hands them to the stack; the plain copies are wiped.
void setBootScriptKeyAndSign(cocos2d::LuaStack* stack);
