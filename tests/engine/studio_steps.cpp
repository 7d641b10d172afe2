// Studio timelines and armature movements cost a bounded time per frame: a step jumps to the
// frame it reaches, finds each named node once, and reports at most its bound of frame events,
// the rest coming with the next steps in order, none lost. Sizes are the largest the files
// allow; the wall bounds are far above what a step costs.

#include <gtest/gtest.h>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/Utils.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/Armature.h"
#include "engine/studio/ArmatureDataManager.h"
#include "engine/studio/CSLoader.h"
#include "tests/kit/Slowdown.h"
#include "tests/kit/TestFiles.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

using namespace cocos2d;
using cocostudio::timeline::ActionTimeline;
using cocostudio::timeline::EventFrame;
using cocostudio::timeline::Frame;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLongest = 1000000;
constexpr int kMostKeyFrames = 65536;
constexpr int kMostFrameEvents = 4096;

using Clock = std::chrono::steady_clock;

// Seconds since `start`, to be below this bound: far above what the steps below cost, far
// below what they cost when each frame passed is visited or each frame searches the tree.
const double kWallBound = 3.0 * testkit::kSanitizerSlowdown;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A scene file: a root with `children` (JSON node objects, comma-separated) and a timeline.
std::string scene(const std::string& children, int duration, const std::string& frames) {
    return R"({"format": "zant-scene", "version": 1, "root": {"class": "Node", "name": "root", "children": [)" +
           children + R"(]}, "timeline": {"duration": )" + std::to_string(duration) + R"(, "frames": [)" + frames +
           "]}}";
}

// Joins count pieces made by piece(i) with commas.
template <class Piece>
std::string joined(int count, Piece piece) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + piece(i);
    return text;
}

// A chain of `depth` nodes, each with `width` - 1 leaves beside it, the last one named `name`.
std::string wideTree(int depth, int width, const std::string& name) {
    std::string node = R"({"class": "Node", "name": ")" + name + R"("})";
    for (int level = 0; level < depth; ++level)
        node = R"({"class": "Node", "children": [)" + node + "," +
               joined(width - 1, [](int) { return std::string(R"({"class": "Node", "name": "leaf"})"); }) + "]}";
    return node;
}

// A timeline of the file run on its tree, playing from frame 0.
struct Staged {
    Node* root;
    ActionTimeline* timeline;

    explicit Staged(const std::string& path)
        : root(CSLoader::createNode(path)), timeline(CSLoader::createTimeline(path)) {
        if (!root || !timeline)
            throw std::runtime_error("the scene file was not read");
        root->retain();
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    ~Staged() {
        root->stopAllActions();
        root->release();
        Director::getInstance()->mainLoop(kFrame);
    }
};

TEST(TimelineSteps, AHugeSpeedDeliversTheBoundOfEventsEachStepInOrderNoneLost) {
    testkit::TempFolder files("zant-steps");
    const int gap = kLongest / kMostKeyFrames;
    const std::string path = files.write("t.json", scene("", kLongest, joined(kMostKeyFrames, [gap](int i) {
                                                             return R"({"type": "event", "frame": )" +
                                                                    std::to_string(i * gap) + R"(, "event": "e"})";
                                                         })));
    Staged staged(path);
    std::vector<int> heard;
    staged.timeline->setFrameEventCallFunc([&heard](Frame* frame) { heard.push_back(frame->getFrameIndex()); });
    staged.timeline->setTimeSpeed(1e6f);
    const unsigned int bound = ActionTimeline::MAX_EVENTS_PER_STEP;
    const int steps = 20;
    const auto start = Clock::now();
    for (int step = 1; step <= steps; ++step) {
        staged.timeline->step(kFrame);
        ASSERT_EQ(heard.size(), step * bound) << "step " << step;
    }
    EXPECT_LT(secondsSince(start), kWallBound);
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], static_cast<int>(i) * gap) << "event " << i;
    EXPECT_EQ(staged.timeline->getCurrentFrame(), heard.back());
}

// 150 frame events at frame 3, then one at frame 5: more than one step may deliver. Their texts
// in order, and their JSON objects, each beginning with `fields`.
struct Crowded {
    static constexpr int kAtThree = 150;
    std::vector<std::string> events;
    std::string json;

    explicit Crowded(const std::string& fields) {
        for (int i = 0; i < kAtThree; ++i)
            events.push_back(std::to_string(i));
        events.push_back("last");
        json = joined(kAtThree + 1, [&](int i) {
            return "{" + fields + R"("frame": )" + std::to_string(i < kAtThree ? 3 : 5) + R"(, "event": ")" +
                   events[i] + "\"}";
        });
    }
};

TEST(TimelineSteps, EventsOfOneFramePastTheBoundComeWithTheNextStep) {
    testkit::TempFolder files("zant-steps");
    const Crowded crowded(R"("type": "event", )");
    Staged staged(files.write("t.json", scene("", 10, crowded.json)));
    std::vector<std::string> heard;
    staged.timeline->setFrameEventCallFunc(
        [&heard](Frame* frame) { heard.push_back(static_cast<EventFrame*>(frame)->getEvent()); });
    staged.timeline->step(kFrame * 8);
    EXPECT_EQ(heard.size(), ActionTimeline::MAX_EVENTS_PER_STEP);
    EXPECT_EQ(staged.timeline->getCurrentFrame(), 3) << "it stays on the frame of the last event";
    staged.timeline->step(0.0f);
    EXPECT_EQ(heard.size(), static_cast<size_t>(Crowded::kAtThree));
    staged.timeline->step(kFrame * 2);
    EXPECT_EQ(heard, crowded.events);
    EXPECT_EQ(staged.timeline->getCurrentFrame(), 5);
}

TEST(TimelineSteps, FramesNamingAbsentNodesCostOneWalkOfTheTree) {
    testkit::TempFolder files("zant-steps");
    // 2,000 nodes, the one frames name present 50 levels down; two frame indices of 32,768
    // frames each, all but the last of each naming nodes that are not there: frame 0 hides the
    // deep node, frame 1 shows it, and each step passes one of them.
    const std::string tree = wideTree(50, 40, "deep");
    const std::string frames = joined(kMostKeyFrames, [](int i) {
        const std::string node = i >= kMostKeyFrames - 2 ? "deep" : "g" + std::to_string(i % 1000);
        return R"({"type":"visible","frame":)" + std::to_string(i % 2) + R"(,"node":")" + node + R"(","visible":)" +
               (i % 2 ? "true" : "false") + "}";
    });
    Staged staged(files.write("t.json", scene(tree, 2, frames)));
    const std::vector<Node*> found = utils::findChildren(*staged.root, "//deep");
    ASSERT_EQ(found.size(), 1u);
    Node* deep = found[0];
    const auto start = Clock::now();
    for (int step = 0; step < 30; ++step) {
        staged.timeline->step(kFrame);
        EXPECT_EQ(deep->isVisible(), step % 2 == 0) << "step " << step;
    }
    EXPECT_LT(secondsSince(start), kWallBound);
}

TEST(ArmatureSteps, AHugeSpeedReportsTheBoundOfEventsEachUpdateInOrderNoneLost) {
    testkit::TempFolder files("zant-steps");
    const int gap = kLongest / kMostFrameEvents;
    const std::string events = joined(kMostFrameEvents, [gap](int i) {
        return R"({"bone": "arm", "frame": )" + std::to_string(i * gap) + R"(, "event": "e"})";
    });
    ASSERT_TRUE(cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(files.write(
        "a.json", R"({"format": "zant-armature", "version": 1, "armatures": [{"name": "long", "bones": ["arm"],
            "movements": [{"name": "run", "loop": true, "duration": )" +
                      std::to_string(kLongest) + R"(, "frameEvents": [)" + events + "]}]}]}")));
    auto* armature = cocostudio::Armature::create("long");
    armature->retain();
    std::vector<int> heard;
    armature->getAnimation()->setFrameEventCallFunc(
        [&heard](cocostudio::Bone*, const std::string&, int origin, int) { heard.push_back(origin); });
    armature->getAnimation()->setSpeedScale(1e7f);
    armature->getAnimation()->play("run");
    const unsigned int bound = cocostudio::ArmatureAnimation::MAX_EVENTS_PER_STEP;
    const int updates = 20;
    const auto start = Clock::now();
    for (int update = 1; update <= updates; ++update) {
        armature->update(kFrame);
        ASSERT_EQ(heard.size(), update * bound) << "update " << update;
    }
    EXPECT_LT(secondsSince(start), kWallBound);
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], static_cast<int>(i) * gap) << "event " << i;
    EXPECT_EQ(armature->getAnimation()->getCurrentFrameIndex(), heard.back());
    armature->release();
    cocostudio::ArmatureDataManager::getInstance()->removeArmatureData("long");
}

TEST(ArmatureSteps, EventsOfOneFramePastTheBoundComeWithTheNextUpdate) {
    testkit::TempFolder files("zant-steps");
    const Crowded crowded(R"("bone": "arm", )");
    ASSERT_TRUE(cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(files.write(
        "a.json", R"({"format": "zant-armature", "version": 1, "armatures": [{"name": "crowded", "bones": ["arm"],
            "movements": [{"name": "wave", "duration": 10, "frameEvents": [)" +
                      crowded.json + "]}]}]}")));
    auto* armature = cocostudio::Armature::create("crowded");
    armature->retain();
    std::vector<std::string> heard;
    cocostudio::ArmatureAnimation* animation = armature->getAnimation();
    animation->setFrameEventCallFunc(
        [&heard](cocostudio::Bone*, const std::string& event, int, int) { heard.push_back(event); });
    animation->play("wave");
    armature->update(kFrame * 8);
    EXPECT_EQ(heard.size(), cocostudio::ArmatureAnimation::MAX_EVENTS_PER_STEP);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 3) << "it stays on the frame of the last event";
    armature->update(0.0f);
    EXPECT_EQ(heard.size(), static_cast<size_t>(Crowded::kAtThree));
    armature->update(kFrame * 2);
    EXPECT_EQ(heard, crowded.events);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 5);
    armature->release();
    cocostudio::ArmatureDataManager::getInstance()->removeArmatureData("crowded");
}

TEST(ArmatureSteps, AnAnimationKeptBeyondItsArmaturePlaysNothing) {
    testkit::TempFolder files("zant-steps");
    ASSERT_TRUE(cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(files.write(
        "a.json", R"({"format": "zant-armature", "version": 1, "armatures": [{"name": "short", "bones": ["arm"],
            "movements": [{"name": "wave", "duration": 2, "frameEvents": [{"bone": "arm", "frame": 0, "event": "e"}]}]}]})")));
    auto* armature = cocostudio::Armature::create("short");
    cocostudio::ArmatureAnimation* animation = armature->getAnimation();
    animation->retain();
    int heard = 0;
    animation->setMovementEventCallFunc(
        [&heard](cocostudio::Armature*, cocostudio::MovementEventType, const std::string&) { ++heard; });
    animation->setFrameEventCallFunc([&heard](cocostudio::Bone*, const std::string&, int, int) { ++heard; });
    animation->play("wave");
    Director::getInstance()->mainLoop(kFrame); // the armature goes with the pool
    animation->update(kFrame);
    EXPECT_EQ(heard, 0);
    animation->release();
    cocostudio::ArmatureDataManager::getInstance()->removeArmatureData("short");
}

} // namespace
