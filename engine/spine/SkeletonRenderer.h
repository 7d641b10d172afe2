#pragma once

#include <memory>
#include <string>

#include "engine/2d/BlendProtocol.h"
#include "engine/2d/Node.h"
#include "engine/spine/SkeletonData.h"

namespace spine {

// A node showing a skeleton read from a skeleton file (README-skeleton-format.md). This runtime
// keeps the skeleton's animations and their timing; it draws nothing, and the atlas file is only
// kept by name.
class SkeletonRenderer : public cocos2d::Node, public cocos2d::BlendProtocol {
public:
    // A file that cannot be read is logged and leaves the skeleton without animations.
    SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1.0f);

    void setBlendFunc(const cocos2d::BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const cocos2d::BlendFunc& getBlendFunc() const override { return _blendFunc; }

    const std::string& getAtlasFile() const { return _atlasFile; }
    float getSkeletonScale() const { return _scale; }
    // Null when the skeleton file could not be read.
    const SkeletonData* getSkeletonData() const { return _data.get(); }

private:
    std::shared_ptr<const SkeletonData> _data;
    std::string _atlasFile;
    float _scale;
    cocos2d::BlendFunc _blendFunc = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace spine
