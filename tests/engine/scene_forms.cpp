// Scene files in their three forms (JSON text, XML project form, binary form) give the same tree
// and timeline; damaged and hostile files in either new form give null and one log line saying
// what and where. Nodes laid out against their parent follow it when ui::Helper::doLayout runs.

#include <gtest/gtest.h>

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/SceneFile.h"
#include "engine/studio/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutComponent.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/SceneBinary.h"
#include "tests/kit/TestFiles.h"

#include <sstream>
#include <string>
#include <vector>

using namespace cocos2d;
using testkit::sceneString;
using testkit::sceneTag;
using testkit::sceneWord;

namespace {

const char* const kSceneJson = R"({"format": "zant-scene", "version": 1,
  "root": {"class": "Node", "name": "stage", "children": [
    {"class": "Layer", "name": "hud", "tag": 7, "visible": false, "position": [10, 20.5]},
    {"class": "Node", "name": "badge", "percentPosition": [0.25, 0.5]}]},
  "timeline": {"duration": 10, "frames": [{"type": "visible", "frame": 2, "node": "hud", "visible": true}]}})";

const char* const kSceneXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<GameFile format="zant-scene" version="1">
  <PropertyGroup Type="Node" Name="stage" />
  <Node class="Node" name="stage">
    <Node class="Layer" name="hud" tag="7" visible="false" position="10,20.5" />
    <Node class="Node" name="badge" percentPosition=" 0.25 , 0.5 " />
  </Node>
  <Timeline duration="10">
    <Frame type="visible" frame="2" node="hud" visible="true" />
  </Timeline>
</GameFile>)";

// The tree as text: class-free, but every field the formats set.
std::string describe(const Node* node) {
    std::ostringstream text;
    text << node->getName() << "#" << node->getTag() << (node->isVisible() ? "" : " hidden") << " @"
         << node->getPositionX() << "," << node->getPositionY();
    if (auto* layout = dynamic_cast<ui::LayoutComponent*>(node->getComponent(ui::LayoutComponent::NAME)))
        text << " %" << layout->getPositionPercent().x << "," << layout->getPositionPercent().y;
    for (const Node* child : node->getChildren())
        text << " [" << describe(child) << "]";
    return text.str();
}

TEST(SceneForms, EveryFormGivesTheSameTreeAndTimeline) {
    testkit::TempFolder files("zant-scene-forms");
    const std::vector<std::pair<std::string, std::string>> forms = {
        {"scene.json", kSceneJson},
        {"scene.csd", kSceneXml},
        {"scene.csb", testkit::sceneBinary(kSceneJson)},
        {"binary-named.json", testkit::sceneBinary(kSceneJson)}, // the content decides, not the name
    };
    for (const auto& [name, contents] : forms) {
        const std::string path = files.write(name, contents);
        testkit::LogCapture log;
        Node* root = CSLoader::createNode(path);
        ASSERT_NE(root, nullptr) << name << ": " << (log.lines().empty() ? "" : log.lines().front());
        EXPECT_EQ(describe(root), "stage#-1 @0,0 [hud#7 hidden @10,20.5] [badge#-1 @0,0 %0.25,0.5]") << name;
        for (auto* timeline : {CSLoader::createTimeline(path),
                               cocostudio::timeline::ActionTimelineCache::getInstance()
                                   ->createActionWithFlatBuffersForSimulator(path)}) {
            ASSERT_NE(timeline, nullptr) << name;
            EXPECT_EQ(timeline->getDuration(), 10) << name;
            ASSERT_EQ(timeline->getFrames().size(), 1) << name;
            EXPECT_EQ(timeline->getFrames().at(0)->getFrameIndex(), 2) << name;
        }
        EXPECT_TRUE(log.lines().empty()) << name;
    }
    Director::getInstance()->mainLoop(1.0f / 60.0f); // lets the pool free what the readers made
}

struct HostileCase {
    const char* what;
    std::string contents;
    const char* expected; // a fragment of the one log line
};

std::string magic() {
    return cocos2d::kSceneBinaryMagic;
}

std::string nestedArrays(int levels) {
    std::string bytes = magic();
    for (int i = 0; i < levels; ++i)
        bytes += sceneTag(6) + sceneWord(1);
    return bytes + sceneTag(0);
}

std::string nestedXmlNodes(int levels) {
    std::string text = R"(<GameFile format="zant-scene" version="1">)";
    for (int i = 0; i < levels; ++i)
        text += R"(<Node class="Node">)";
    for (int i = 0; i < levels; ++i)
        text += "</Node>";
    return text + "</GameFile>";
}

std::string project(const std::string& body) {
    return R"(<GameFile format="zant-scene" version="1">)" + body + "</GameFile>";
}

std::vector<HostileCase> hostileFiles() {
    const std::string nan = sceneTag(4) + sceneWord(0) + sceneWord(0x7FF80000);
    return {
        {"binary: nothing after the magic", magic(), "not a scene binary: file ends inside a value (at byte 4)"},
        {"binary: unknown tag", magic() + sceneTag(9), "unknown value tag (at byte 4)"},
        {"binary: array count past the end", magic() + sceneTag(6) + sceneWord(0xFFFFFFFF),
         "length or count larger than the file (at byte 5)"},
        {"binary: object count past the end", magic() + sceneTag(7) + sceneWord(0x7FFFFFFF) + sceneTag(0),
         "length or count larger than the file"},
        {"binary: string length past the end", magic() + sceneTag(5) + sceneWord(1u << 30) + "abc",
         "length or count larger than the file"},
        {"binary: member name past the end", magic() + sceneTag(7) + sceneWord(1) + sceneWord(1000) + "ab",
         "length or count larger than the file"},
        {"binary: cut inside a number", magic() + sceneTag(3) + "\x01\x02", "file ends inside a value"},
        {"binary: number not finite", magic() + nan, "number not finite"},
        {"binary: bytes after the document", testkit::sceneBinary("{}") + sceneTag(0), "bytes after the document"},
        {"binary: nested too deep", nestedArrays(300), "nested deeper than 256 levels"},
        {"binary: another format", testkit::sceneBinary(R"({"format": "zant-layout", "version": 1})"),
         "not a \"zant-scene\" file of version 1"},
        {"binary: position no float holds",
         testkit::sceneBinary(R"({"format": "zant-scene", "version": 1, "root": {"class": "Node",
                                  "position": [1e300, 0]}})"),
         "root.position: not a field of this format"},
        {"project: not XML", "<GameFile format=", "not valid XML"},
        {"project: another root element", R"(<Scene format="zant-scene" version="1"/>)",
         "line 1: <Scene>: expected the root element <GameFile>"},
        {"project: unknown element", project("<Sprite/>"), "<Sprite>: expected <PropertyGroup>, <Node> or <Timeline>"},
        {"project: a second root node", project(R"(<Node class="Node"/><Node class="Node"/>)"),
         "<Node>: a second one of these"},
        {"project: a frame among the nodes", project(R"(<Node class="Node"><Frame/></Node>)"),
         "<Frame>: expected <Node>"},
        {"project: a frame holding an element",
         project(R"(<Node class="Node"/><Timeline duration="2"><Frame type="event" frame="0"><Node/></Frame></Timeline>)"),
         "<Node>: a frame holds no elements"},
        {"project: a tag that is no integer", project(R"(<Node class="Node" tag="seven"/>)"),
         "root.tag: not a field of this format"},
        {"project: a point with one number", project(R"(<Node class="Node" position="3"/>)"),
         "root.position: not a field of this format"},
        {"project: another version", R"(<GameFile format="zant-scene" version="2"><Node class="Node"/></GameFile>)",
         "not a \"zant-scene\" file of version 1"},
        {"project: nodes nested past the loader's limit", nestedXmlNodes(70), "nodes nested too deep"},
        {"project: nodes nested past the parser's limit", nestedXmlNodes(500), "not valid XML"},
    };
}

TEST(SceneForms, HostileFilesGiveNullAndOneLineSayingWhere) {
    testkit::TempFolder files("zant-scene-hostile");
    int index = 0;
    for (const HostileCase& file : hostileFiles()) {
        const std::string path = files.write("file" + std::to_string(++index) + ".csb", file.contents);
        testkit::LogCapture log;
        EXPECT_EQ(CSLoader::createNode(path), nullptr) << file.what;
        EXPECT_EQ(log.count(file.expected), 1u)
            << file.what << ": " << (log.lines().empty() ? "no log line" : log.lines().front());
        EXPECT_EQ(log.lines().size(), 1u) << file.what;
    }
    Director::getInstance()->mainLoop(1.0f / 60.0f);
}

TEST(SceneForms, DoLayoutPlacesTheRootsChildrenAgainstItsNewSize) {
    Node* root = Node::create();
    Node* placed = Node::create();
    Node* fixed = Node::create();
    Node* grandchild = Node::create();
    ui::LayoutComponent::bindLayoutComponent(placed)->setPositionPercent(Vec2(0.25f, 0.5f));
    ui::LayoutComponent::bindLayoutComponent(grandchild)->setPositionPercent(Vec2(1.0f, 1.0f));
    fixed->setPosition(3, 4);
    root->addChild(placed);
    root->addChild(fixed);
    fixed->addChild(grandchild);
    root->setContentSize(Size(400, 200));

    ui::Helper::doLayout(root);
    EXPECT_EQ(placed->getPosition(), Vec2(100, 100));
    EXPECT_EQ(fixed->getPosition(), Vec2(3, 4));
    EXPECT_EQ(grandchild->getPosition(), Vec2(0, 0)); // its parent was not resized
    ui::Helper::doLayout(nullptr);
    Director::getInstance()->mainLoop(1.0f / 60.0f);
}

TEST(SceneForms, ANodeKeepsOneComponentPerName) {
    Node* node = Node::create();
    ui::LayoutComponent* layout = ui::LayoutComponent::bindLayoutComponent(node);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(ui::LayoutComponent::bindLayoutComponent(node), layout);
    EXPECT_EQ(layout->getOwner(), node);
    EXPECT_FALSE(node->addComponent(ui::LayoutComponent::create())); // the name is taken
    EXPECT_FALSE(Node::create()->addComponent(layout));                // it has an owner

    layout->retain();
    EXPECT_TRUE(node->removeComponent(ui::LayoutComponent::NAME));
    EXPECT_EQ(layout->getOwner(), nullptr);
    EXPECT_EQ(node->getComponent(ui::LayoutComponent::NAME), nullptr);
    EXPECT_FALSE(node->removeComponent(ui::LayoutComponent::NAME));
    layout->setPositionPercent(Vec2(1, 1));
    layout->refreshLayout(); // no owner: nothing to place
    layout->release();
    Director::getInstance()->mainLoop(1.0f / 60.0f);
}

} // namespace
