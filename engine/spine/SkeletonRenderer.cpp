/*
 * Reads the skeleton file eagerly; a failed read leaves `_data` null, and the atlas name and scale
 * are stored as given.
 */
#include "engine/spine/SkeletonRenderer.h"

namespace spine {

SkeletonRenderer::SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale)
    : _data(SkeletonData::readFile(skeletonDataFile)), _atlasFile(atlasFile), _scale(scale) {}

} // namespace spine
