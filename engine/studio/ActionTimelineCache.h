#pragma once

#include <string>

#include "engine/base/data/Map.h"
#include "engine/studio/ActionTimeline.h"

namespace cocostudio {
namespace timeline {

// The timelines of scene files (README-scene-format.md), read once per file; each action made
// from one is a copy. Main thread.
class ActionTimelineCache {
public:
    static ActionTimelineCache* getInstance();
    static void destroyInstance();

    // A new (autoreleased) copy of the file's timeline; null, with a log line, when the file
    // cannot be read. A scene file without a timeline gives an empty one.
    ActionTimeline* createAction(const std::string& fileName);
    // The file's timeline read afresh and not kept: the development runtime shows a file that
    // may have been replaced since it was last read.
    ActionTimeline* createActionWithFlatBuffersForSimulator(const std::string& fileName);
    // Reads (or finds) the file's timeline and keeps it.
    ActionTimeline* loadAnimationActionWithFile(const std::string& fileName);
    void removeAction(const std::string& fileName) { _animationActions.erase(fileName); }
    void purge() { _animationActions.clear(); }

private:
    ActionTimelineCache() = default;

    cocos2d::Map<std::string, ActionTimeline*> _animationActions;
};

} // namespace timeline
} // namespace cocostudio
