// Scene files in their three forms (JSON text, XML project form, binary form) give the same tree
// and timeline (damaged and hostile ones: studio_files.cpp). Nodes laid out against their parent
// follow it when ui::Helper::doLayout runs.

#include <gtest/gtest.h>

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/CSLoader.h"
#include "engine/studio/SceneFile.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutComponent.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/SceneBinary.h"
#include "tests/kit/TestFiles.h"

#include <sstream>
#include <string>
#include <vector>

using namespace cocos2d;

namespace {

// Root "stage" has two children: a hidden Layer "hud" with tag 7 at (10, 20.5), and a Node "badge"
// placed only by percent. The timeline runs 10 frames and holds one visibility frame at index 2.
// The binary forms below are built from this same text, so all four files describe one scene.
const char* const kSceneJson = R"({"format": "zant-scene", "version": 1,
  "root": {"class": "Node", "name": "stage", "children": [
    {"class": "Layer", "name": "hud", "tag": 7, "visible": false, "position": [10, 20.5]},
    {"class": "Node", "name": "badge", "percentPosition": [0.25, 0.5]}]},
  "timeline": {"duration": 10, "frames": [{"type": "visible", "frame": 2, "node": "hud", "visible": true}]}})";

// The XML form carries the same fields as attributes. The spaces around the percentPosition
// numbers must still read as 0.25 and 0.5, because the expected tree text is shared with the JSON
// form.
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
    // Builds one line per node as name#tag, then " hidden" only when invisible, then "@x,y", then
    // recurses into the children in their order, each in brackets; for example hud gives "hud#7
    // hidden @10,20.5".
    std::ostringstream text;
    text << node->getName() << "#" << node->getTag() << (node->isVisible() ? "" : " hidden") << " @"
         << node->getPositionX() << "," << node->getPositionY();
    // The cast yields null both when no component has that name and when the named one is another
    // type; in either case the percent part is left out.
    if (auto* layout = dynamic_cast<ui::LayoutComponent*>(node->getComponent(ui::LayoutComponent::NAME)))
        text << " %" << layout->getPositionPercent().x << "," << layout->getPositionPercent().y;
    for (const Node* child : node->getChildren())
        text << " [" << describe(child) << "]";
    return text.str();
}

TEST(SceneForms, EveryFormGivesTheSameTreeAndTimeline) {
    testkit::TempFolder files("zant-scene-forms");
    // Each pair is a file name and its contents; the last one puts binary contents under a .json
    // name.
    const std::vector<std::pair<std::string, std::string>> forms = {
        {"scene.json", kSceneJson},
        {"scene.csd", kSceneXml},
        {"scene.csb", testkit::sceneBinary(kSceneJson)},
        {"binary-named.json", testkit::sceneBinary(kSceneJson)}, // the content decides, not the name
    };
    for (const auto& [name, contents] : forms) {
        const std::string path = files.write(name, contents);
        // A fresh capture per form, so a null root reports this form's first logged line and the
        // empty-log check at the end covers only this form.
        testkit::LogCapture log;
        Node* root = CSLoader::createNode(path);
        ASSERT_NE(root, nullptr) << name << ": " << (log.lines().empty() ? "" : log.lines().front());
        // Untagged nodes show tag -1. Badge is still at 0,0 because loading records the percent
        // without running a layout.
        EXPECT_EQ(describe(root), "stage#-1 @0,0 [hud#7 hidden @10,20.5] [badge#-1 @0,0 %0.25,0.5]") << name;
        // Reads the timeline through both loaders, CSLoader and the cache's flat-buffers path;
        // each must give duration 10 and exactly one frame at index 2.
        for (auto* timeline : {CSLoader::createTimeline(path), cocostudio::timeline::ActionTimelineCache::getInstance()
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

// The root is 400 x 200, so placed lands at 0.25 * 400 = 100 and 0.5 * 200 = 100. fixed has no
// layout component and keeps (3, 4).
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
    // A null root is only expected to return without effect.
    ui::Helper::doLayout(nullptr);
    Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// One component per name: binding twice returns the first, a taken name or an owned component is
// refused, and removing clears the owner.
TEST(SceneForms, ANodeKeepsOneComponentPerName) {
    Node* node = Node::create();
    ui::LayoutComponent* layout = ui::LayoutComponent::bindLayoutComponent(node);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(ui::LayoutComponent::bindLayoutComponent(node), layout);
    EXPECT_EQ(layout->getOwner(), node);
    EXPECT_FALSE(node->addComponent(ui::LayoutComponent::create())); // the name is taken
    EXPECT_FALSE(Node::create()->addComponent(layout));              // it has an owner

    // The retain keeps the component alive after the node drops it, so the calls that follow act
    // on a live object; the release at the end balances it.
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
