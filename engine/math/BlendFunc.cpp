#include "engine/math/BlendFunc.h"

namespace cocos2d {

namespace {
// GL enum values, spelled out so this file needs no GL header.
constexpr unsigned int kZero = 0;
constexpr unsigned int kOne = 1;
constexpr unsigned int kSrcAlpha = 0x0302;
constexpr unsigned int kOneMinusSrcAlpha = 0x0303;
} // namespace

const BlendFunc BlendFunc::DISABLE = {kOne, kZero};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED = {kOne, kOneMinusSrcAlpha};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED = {kSrcAlpha, kOneMinusSrcAlpha};
const BlendFunc BlendFunc::ADDITIVE = {kSrcAlpha, kOne};

} // namespace cocos2d
