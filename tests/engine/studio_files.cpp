// The small formats of the skeleton, armature and scene readers (the scene's JSON text, XML
// project and binary forms): malformed and hostile files give null and one log line that says
// where, never a crash; the runtimes stay bounded however long a step is.

#include <gtest/gtest.h>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/ArmatureData.h"
#include "engine/studio/CSLoader.h"
#include "engine/studio/SceneFile.h"
#include "tests/kit/DeepJson.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/SceneBinary.h"
#include "tests/kit/TestFiles.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace cocos2d;
using testkit::sceneTag;
using testkit::sceneWord;

namespace {

// One malformed file: what names it in failure messages, contents are written to disk as they
// stand, and after read runs the capture must count exactly one line containing expected.
struct FileCase {
    const char* what;
    std::function<bool(const std::string& path)> read; // true when the reader gave something
    std::string contents;
    const char* expected; // a fragment of the one log line
};

// One animation of 0.5 seconds with an event named step at 0.25 seconds, halfway through each
// loop.
const char* const kWalk = R"({"name": "walk", "duration": 0.5, "events": [{"time": 0.25, "name": "step"}]})";

// Wraps comma-separated animation objects in a version-1 zant-skeleton document; skeleton(kWalk)
// gives one animation, and an empty argument gives an empty array.
std::string skeleton(const std::string& animations) {
    return R"({"format": "zant-skeleton", "version": 1, "animations": [)" + animations + "]}";
}
// The same wrapping for armature objects under armatures.
std::string armature(const std::string& armature) {
    return R"({"format": "zant-armature", "version": 1, "armatures": [)" + armature + "]}";
}
// The timeline member is added only for a non-empty argument, so scene(root) yields a document
// with root alone, which the createNode cases read and the timeline cases extend.
std::string scene(const std::string& root, const std::string& timeline = "") {
    return R"({"format": "zant-scene", "version": 1, "root": )" + root +
           (timeline.empty() ? "" : R"(, "timeline": )" + timeline) + "}";
}
// Each pass wraps the text in a parent node, so depth levels of children sit above one innermost
// node: nestedNodes(65) has 66 nodes.
std::string nestedNodes(int depth) {
    std::string text = R"({"class": "Node"})";
    for (int i = 0; i < depth; ++i)
        text = R"({"class": "Node", "children": [)" + text + "]}";
    return text;
}

// The magic as a std::string, so the binary cases can append tags and words with +.
std::string sceneMagic() {
    return cocos2d::kSceneBinaryMagic;
}

// Repeats one tag-and-word pair per level after the magic and ends with a single sceneTag(0);
// nestedArrays(300) is the case that expects the 256-level message.
std::string nestedArrays(int levels) {
    std::string bytes = sceneMagic();
    for (int i = 0; i < levels; ++i)
        bytes += sceneTag(6) + sceneWord(1);
    return bytes + sceneTag(0);
}

// Opens levels Node elements, then closes all of them, inside one GameFile root; 70 levels expect
// the loader's nesting message and 500 levels the refusal as invalid XML.
std::string nestedXmlNodes(int levels) {
    std::string text = R"(<GameFile format="zant-scene" version="1">)";
    for (int i = 0; i < levels; ++i)
        text += R"(<Node class="Node">)";
    for (int i = 0; i < levels; ++i)
        text += "</Node>";
    return text + "</GameFile>";
}

// Puts body inside a version-1 GameFile root, for the project cases whose fault lies only in the
// body.
std::string project(const std::string& body) {
    return R"(<GameFile format="zant-scene" version="1">)" + body + "</GameFile>";
}

// Each reader wrapper turns the reader's result into true when something non-null came back, the
// shape FileCase::read takes.
bool readSkeleton(const std::string& path) {
    return spine::SkeletonData::readFile(path) != nullptr;
}
bool readArmature(const std::string& path) {
    return cocostudio::ArmatureFileData::readFile(path) != nullptr;
}
bool readScene(const std::string& path) {
    return CSLoader::createNode(path) != nullptr;
}
// Reads the timeline of a scene file through the same loader as readScene, so the timeline cases
// fail on their timeline member while their root stays valid.
bool readTimeline(const std::string& path) {
    return CSLoader::createTimeline(path) != nullptr;
}

// Builds a fresh table on each call; skeleton, armature, scene and timeline cases sit side by
// side, and the scene cases cover the JSON text, the binary form after sceneMagic and the GameFile
// XML.
std::vector<FileCase> faultyFiles() {
    // Two words after sceneTag(4); the case using it expects the number-not-finite message.
    const std::string nan = sceneTag(4) + sceneWord(0) + sceneWord(0x7FF80000);
    // Expected fragments carry the path to the fault, such as animations[0]: walk.duration, and
    // the binary ones a byte offset: 4 when nothing follows the magic, 5 for the count after
    // sceneTag(6). The large-file case writes 4 × 1024 × 1024 + 1 = 4,194,305 spaces, one byte
    // past 4 MiB. Timelines with a huge, absent, text, array or number duration all expect the
    // same 1-to-1000000 line.
    return {
        {"skeleton not JSON", readSkeleton, "{", "SkeletonData: "},
        {"skeleton of another format", readSkeleton, R"({"format": "zant-layout", "version": 1})",
         "not a \"zant-skeleton\" file of version 1"},
        {"skeleton too deep", readSkeleton, testkit::deepJson(300), "nested deeper than 256 levels"},
        {"skeleton without animations", readSkeleton, R"({"format": "zant-skeleton", "version": 1})",
         "animations: expected an array"},
        {"animation too short", readSkeleton, skeleton(R"({"name": "walk", "duration": 0.0001})"),
         "animations[0]: walk.duration: expected at least 0.001 seconds"},
        {"event after the end", readSkeleton,
         skeleton(R"({"name": "walk", "duration": 1, "events": [{"time": 2, "name": "x"}]})"),
         "animations[0]: walk.events[0]: expected"},
        {"event value of the wrong type", readSkeleton,
         skeleton(R"({"name": "walk", "duration": 1, "events": [{"time": 0, "name": "x", "int": 1.5}]})"),
         "walk.events[0]"},
        {"movement without frames", readArmature,
         armature(R"({"name": "hero", "movements": [{"name": "walk", "duration": 0}]})"),
         "document.armatures[0].movements[0].duration: expected a whole number of frames"},
        {"frame event after the end", readArmature,
         armature(R"({"name": "hero", "movements": [{"name": "walk", "duration": 2,
                      "frameEvents": [{"bone": "arm", "frame": 2, "event": "x"}]}]})"),
         "document.armatures[0].movements[0].frameEvents[0]: expected"},
        {"bone that is no name", readArmature, armature(R"({"name": "hero", "bones": ["arm", 3]})"),
         "document.armatures[0].bones[1]: expected a string"},
        {"node of an unknown class", readScene, scene(R"({"class": "Sprite"})"), "root.class: expected"},
        {"node field the format lacks", readScene, scene(R"({"class": "Node", "size": [1, 2]})"),
         "root.size: not a field of this format"},
        {"armature node without its armature", readScene, scene(R"({"class": "Armature"})"),
         "root.armature: expected a string"},
        {"nodes nested too deep", readScene, scene(nestedNodes(65)), "nodes nested too deep"},
        {"scene that is a number", readScene, "2", "not a \"zant-scene\" file of version 1"},
        {"scene without a root", readScene, R"({"format": "zant-scene", "version": 1})", "root: missing"},
        {"movement of a billion frames", readArmature,
         armature(R"({"name": "hero", "movements": [{"name": "walk", "duration": 1000000000}]})"),
         "document.armatures[0].movements[0].duration: expected a whole number of frames, 1 to 1000000"},
        {"timeline of a billion frames", readTimeline, scene(R"({"class": "Node"})", R"({"duration": 1000000000})"),
         "timeline.duration: expected 1 to 1000000 frames"},
        {"timeline without a duration", readTimeline, scene(R"({"class": "Node"})", R"({"frames": []})"),
         "timeline.duration: expected 1 to 1000000 frames"},
        {"timeline that is text", readTimeline, scene(R"({"class": "Node"})", R"("x")"),
         "timeline.duration: expected 1 to 1000000 frames"},
        {"timeline that is an array", readTimeline, scene(R"({"class": "Node"})", "[1, 2]"),
         "timeline.duration: expected 1 to 1000000 frames"},
        {"timeline that is a number", readTimeline, scene(R"({"class": "Node"})", "7"),
         "timeline.duration: expected 1 to 1000000 frames"},
        {"timeline frames that are an object", readTimeline,
         scene(R"({"class": "Node"})", R"({"duration": 2, "frames": {"type": "event"}})"),
         "timeline.frames: expected an array"},
        {"timeline frame that is text", readTimeline,
         scene(R"({"class": "Node"})", R"({"duration": 2, "frames": ["x"]})"), "timeline.frames[0]: expected"},
        {"timeline frame index that is text", readTimeline,
         scene(R"({"class": "Node"})", R"({"duration": 2, "frames": [{"type": "event", "frame": "0", "event": "x"}]})"),
         "timeline.frames[0]: expected"},
        {"timeline frame node that is a number", readTimeline,
         scene(R"({"class": "Node"})",
               R"({"duration": 2, "frames": [{"type": "visible", "frame": 0, "node": 3, "visible": true}]})"),
         "timeline.frames[0]: expected"},
        {"root that is text", readScene, scene(R"("Node")"), "root: expected a node object"},
        {"children that are an object", readScene, scene(R"({"class": "Node", "children": {}})"),
         "root.children: expected an array"},
        {"animation that is text", readSkeleton, skeleton(R"("walk")"), "animations[0]: expected an object"},
        {"animations that are an object", readSkeleton,
         R"({"format": "zant-skeleton", "version": 1, "animations": {}})", "animations: expected an array"},
        {"events that are text", readSkeleton, skeleton(R"({"name": "walk", "duration": 1, "events": "x"})"),
         "walk.events: expected an array"},
        {"armature that is an array", readArmature, armature("[]"), "document.armatures[0].name: expected a string"},
        {"movements that are an object", readArmature, armature(R"({"name": "hero", "movements": {}})"),
         "document.armatures[0].movements: expected an array"},
        {"frame event that is a number", readArmature,
         armature(R"({"name": "hero", "movements": [{"name": "walk", "duration": 2, "frameEvents": [5]}]})"),
         "document.armatures[0].movements[0].frameEvents[0]: expected"},
        {"timeline frame after the end", readTimeline,
         scene(R"({"class": "Node"})", R"({"duration": 2, "frames": [{"type": "event", "frame": 2, "event": "x"}]})"),
         "timeline.frames[0]: expected"},
        {"timeline frame of an unknown type", readTimeline,
         scene(R"({"class": "Node"})", R"({"duration": 2, "frames": [{"type": "move", "frame": 0}]})"),
         "timeline.frames[0]: expected"},
        {"file larger than 4 MiB", readSkeleton, std::string(4 * 1024 * 1024 + 1, ' '), "file larger than"},
        {"scene binary: nothing after the magic", readScene, sceneMagic(),
         "not a scene binary: file ends inside a value (at byte 4)"},
        {"scene binary: unknown tag", readScene, sceneMagic() + sceneTag(9), "unknown value tag (at byte 4)"},
        {"scene binary: array count past the end", readScene, sceneMagic() + sceneTag(6) + sceneWord(0xFFFFFFFF),
         "length or count larger than the file (at byte 5)"},
        {"scene binary: object count past the end", readScene,
         sceneMagic() + sceneTag(7) + sceneWord(0x7FFFFFFF) + sceneTag(0), "length or count larger than the file"},
        {"scene binary: string length past the end", readScene,
         sceneMagic() + sceneTag(5) + sceneWord(1u << 30) + "abc", "length or count larger than the file"},
        {"scene binary: member name past the end", readScene,
         sceneMagic() + sceneTag(7) + sceneWord(1) + sceneWord(1000) + "ab", "length or count larger than the file"},
        {"scene binary: cut inside a number", readScene, sceneMagic() + sceneTag(3) + "\x01\x02",
         "file ends inside a value"},
        {"scene binary: number not finite", readScene, sceneMagic() + nan, "number not finite"},
        {"scene binary: bytes after the document", readScene, testkit::sceneBinary("{}") + sceneTag(0),
         "bytes after the document"},
        {"scene binary: nested too deep", readScene, nestedArrays(300), "nested deeper than 256 levels"},
        {"scene binary: another format", readScene, testkit::sceneBinary(R"({"format": "zant-layout", "version": 1})"),
         "not a \"zant-scene\" file of version 1"},
        {"scene binary: position no float holds", readScene,
         testkit::sceneBinary(R"({"format": "zant-scene", "version": 1, "root": {"class": "Node",
                                  "position": [1e300, 0]}})"),
         "root.position: not a field of this format"},
        {"scene project: not XML", readScene, "<GameFile format=", "not valid XML"},
        {"scene project: another root element", readScene, R"(<Scene format="zant-scene" version="1"/>)",
         "line 1: <Scene>: expected the root element <GameFile>"},
        {"scene project: unknown element", readScene, project("<Sprite/>"),
         "<Sprite>: expected <PropertyGroup>, <Node> or <Timeline>"},
        {"scene project: a second root node", readScene, project(R"(<Node class="Node"/><Node class="Node"/>)"),
         "<Node>: a second one of these"},
        {"scene project: a frame among the nodes", readScene, project(R"(<Node class="Node"><Frame/></Node>)"),
         "<Frame>: expected <Node>"},
        {"scene project: a frame holding an element", readScene,
         project(
             R"(<Node class="Node"/><Timeline duration="2"><Frame type="event" frame="0"><Node/></Frame></Timeline>)"),
         "<Node>: a frame holds no elements"},
        {"scene project: a tag that is no integer", readScene, project(R"(<Node class="Node" tag="seven"/>)"),
         "root.tag: not a field of this format"},
        {"scene project: a point with one number", readScene, project(R"(<Node class="Node" position="3"/>)"),
         "root.position: not a field of this format"},
        {"scene project: another version", readScene,
         R"(<GameFile format="zant-scene" version="2"><Node class="Node"/></GameFile>)",
         "not a \"zant-scene\" file of version 1"},
        {"scene project: nodes nested past the loader's limit", readScene, nestedXmlNodes(70), "nodes nested too deep"},
        {"scene project: nodes nested past the parser's limit", readScene, nestedXmlNodes(500), "not valid XML"},
    };
}

TEST(StudioFiles, FaultyFilesGiveNullAndOneLineSayingWhere) {
    testkit::TempFolder files("zant-studio");
    int index = 0;
    for (const FileCase& file : faultyFiles()) {
        // The prefix increment numbers the files from file1.json, one per case, so no case reads
        // another's contents; the XML and binary cases get a .json name as well.
        const std::string path = files.write("file" + std::to_string(++index) + ".json", file.contents);
        // A new capture per case, so the count below covers only the lines this read produced.
        testkit::LogCapture log;
        EXPECT_FALSE(file.read(path)) << file.what;
        // Exactly one matching line: none means the fault went unreported, two means it was
        // reported twice; the message shows the first captured line or says there was none.
        EXPECT_EQ(log.count(file.expected), 1u)
            << file.what << ": " << (log.lines().empty() ? "no log line" : log.lines().front());
    }
    Director::getInstance()->mainLoop(1.0f / 60.0f); // lets the pool free what the readers made
}

TEST(StudioFiles, MissingFilesAreNamed) {
    testkit::LogCapture log;
    EXPECT_FALSE(readSkeleton("no-such-skeleton.json"));
    // The empty path counts as a missing file too; its expected line shows the empty name between
    // the two colons.
    EXPECT_FALSE(readScene(""));
    EXPECT_EQ(log.count("SkeletonData: no-such-skeleton.json: file not found"), 1u);
    EXPECT_EQ(log.count("CSLoader: : file not found"), 1u);
}

// Listeners that write what they hear as text.
struct Heard {
    // Notices in the order the listeners fire, such as start:0, or complete:0:2000 for track 0
    // after 2000 loops.
    std::vector<std::string> notices;

    // The listeners capture this, so a Heard must outlive every update of the node it listens to;
    // both tests keep it in the same scope as the node.
    void listen(spine::SkeletonAnimation* node) {
        node->setStartListener([this](int track) { notices.push_back("start:" + std::to_string(track)); });
        node->setEndListener([this](int track) { notices.push_back("end:" + std::to_string(track)); });
        node->setCompleteListener([this](int track, int loops) {
            notices.push_back("complete:" + std::to_string(track) + ":" + std::to_string(loops));
        });
        node->setEventListener([this](int track, spine::Event* event) {
            notices.push_back("event:" + std::to_string(track) + ":" + event->data->name);
        });
    }
};

TEST(SkeletonRuntime, AStepOverManyLoopsReportsTheLastLoopAndTheLoopCount) {
    testkit::TempFolder files("zant-skeleton");
    auto* node = spine::SkeletonAnimation::createWithFile(files.write("s.json", skeleton(kWalk)), "s.atlas");
    ASSERT_NE(node->getSkeletonData(), nullptr);
    Heard heard;
    heard.listen(node);
    ASSERT_NE(node->setAnimation(0, "walk", true), nullptr);
    EXPECT_TRUE(heard.notices.empty()) << "nothing from inside setAnimation";
    // With loops of 0.5 s, 1000.25 s passes 2000 loop ends and stops 0.25 s into the next, on the
    // event's time; the expected list holds one start, two step events rather than 2001, and one
    // complete reporting 2000 loops.
    node->update(1000.25f);
    EXPECT_EQ(heard.notices, (std::vector<std::string>{"start:0", "event:0:step", "event:0:step", "complete:0:2000"}));
    Director::getInstance()->mainLoop(1.0f / 60.0f);
}

TEST(SkeletonRuntime, StepsThatAreNoTimeAndTracksOutOfRangeChangeNothing) {
    testkit::TempFolder files("zant-skeleton");
    auto* node = spine::SkeletonAnimation::createWithFile(files.write("s.json", skeleton(kWalk)), "s.atlas");
    Heard heard;
    heard.listen(node);
    // Tracks below 0 and from 64 up are refused with null; track 63 is accepted.
    EXPECT_EQ(node->setAnimation(-1, "walk", true), nullptr);
    EXPECT_EQ(node->addAnimation(64, "walk", true), nullptr);
    ASSERT_NE(node->setAnimation(63, "walk", false), nullptr);
    // Zero, NaN, negative and infinite steps, then a NaN time scale, leave start:63 as the only
    // notice, so none of them advances the animation to its event at 0.25 s.
    node->update(0.0f);
    for (float delta : {NAN, -1.0f, INFINITY})
        node->update(delta);
    node->setTimeScale(NAN);
    node->update(1.0f);
    EXPECT_EQ(heard.notices, (std::vector<std::string>{"start:63"}));
    node->setTimeScale(1.0f);
    // With scale 1, one second covers the whole 0.5 s of this non-looping animation: the event,
    // one complete with a count of 1, then end, after which the track is empty.
    node->update(1.0f);
    EXPECT_EQ(heard.notices, (std::vector<std::string>{"start:63", "event:63:step", "complete:63:1", "end:63"}));
    EXPECT_EQ(node->getCurrent(63), nullptr);
    Director::getInstance()->mainLoop(1.0f / 60.0f);
}

TEST(TimelineRuntime, AStepOverManyPassesAppliesOnePass) {
    testkit::TempFolder files("zant-scene");
    // Three frames long with an event on frame 1, played looping from frame 0.
    const std::string path =
        files.write("t.json", scene(R"({"class": "Node"})",
                                    R"({"duration": 3, "frames": [{"type": "event", "frame": 1, "event": "x"}]})"));
    // Node and timeline are read from the same file separately; runAction ties the timeline to
    // this root.
    Node* root = CSLoader::createNode(path);
    auto* timeline = CSLoader::createTimeline(path);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    int events = 0;
    timeline->setFrameEventCallFunc([&events](cocostudio::timeline::Frame*) { ++events; });
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    // One step long enough to cross a huge number of passes; only one or two event calls may
    // follow, so about one pass is applied rather than every pass crossed.
    timeline->step(1e9f);
    EXPECT_LE(events, 2);
    EXPECT_GE(events, 1);
    // Stopped before the frame that frees root and timeline, whose callback refers to the local
    // count.
    root->stopAllActions();
    Director::getInstance()->mainLoop(1.0f / 60.0f);
}

} // namespace
