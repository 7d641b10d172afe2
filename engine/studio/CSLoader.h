#pragma once

#include <functional>
#include <string>

namespace cocos2d {
class Node;
class Ref;
} // namespace cocos2d

namespace cocostudio {
namespace timeline {
class ActionTimeline;
}
} // namespace cocostudio

namespace cocos2d {

// Builds node trees and their timelines from scene files in the small format described in
// README-scene-format.md beside this file (its JSON text, its XML project form or its binary
// form, whatever the file's name). Main thread.
class CSLoader {
public:
    // Called with each node the loader makes, parents before their children.
    using ccNodeLoadCallback = std::function<void(Ref*)>;

    // The tree (autoreleased); null, with a log line naming the file and the place of the fault,
    // when the file cannot be read.
    static Node* createNode(const std::string& filename);
    static Node* createNode(const std::string& filename, const ccNodeLoadCallback& callback);
    // The development runtime's entry for a studio project file (".csd"): the same tree.
    static Node* createNodeWithFlatBuffersForSimulator(const std::string& filename);
    // A new copy of the file's timeline (ActionTimelineCache).
    static cocostudio::timeline::ActionTimeline* createTimeline(const std::string& filename);
};

} // namespace cocos2d
