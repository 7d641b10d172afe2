#pragma once

#include <string>

#include "engine/spine/SkeletonAnimation.h"

// The skeleton node scripts create ("sp.SkeletonAnimation"): the kit's node, whose Lua handlers
// go with it.
class LuaSkeletonAnimation : public spine::SkeletonAnimation {
public:
    LuaSkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale);
    // Releases the node's handler ids.
    ~LuaSkeletonAnimation() override;

    // Autoreleased; null when there is no memory for it.
    static LuaSkeletonAnimation* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                float scale);
};

// Event types a script registers handlers for: 0 start, 1 end, 2 complete, 3 event.
enum class SpineEventType : int { Start = 0, End = 1, Complete = 2, Event = 3 };

// Calls the handler with the event as a table {type, trackIndex, animation, loopCount[,
// eventData]}; answers its result, 0 when nothing ran (no node, no handler, no Lua state).
int push_spine_event(spine::SkeletonAnimation* node, int handler, int eventType, int trackIndex, int loopCount,
                     const spine::Event* event);
