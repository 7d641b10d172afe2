#pragma once

#include <string>

namespace cocostudio {
namespace timeline {

// A named frame range of a timeline animation.
struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;

    AnimationInfo() = default;
    AnimationInfo(const std::string& otherName, int otherStartIndex, int otherEndIndex)
        : name(otherName), startIndex(otherStartIndex), endIndex(otherEndIndex) {}
};

} // namespace timeline
} // namespace cocostudio
