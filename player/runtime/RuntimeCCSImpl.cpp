#include "player/runtime/RuntimeCCSImpl.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/data/JsonFile.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/CSLoader.h"
#include "engine/ui/Helper.h"
#include "player/settings/RuntimeConfigFile.h"

#include <cstring>

#include <tinyxml2.h>

namespace {

const char kDashes[] = "------------------------------------------------";

void logProjectBanner(const std::string& path) {
    cocos2d::log("%s", kDashes);
    cocos2d::log("LOAD Cocos Studio FILE (.csd): %s", path.c_str());
    cocos2d::log("%s", kDashes);
}

void logBinaryBanner(const std::string& path) {
    cocos2d::log("\n%s\n", kDashes);
    cocos2d::log("[WARNING]: using **SUITABLE** Cocos Studio generate csb file!!");
    cocos2d::log("LOAD Cocos Studio FILE (.csb): %s", path.c_str());
    cocos2d::log("\n%s\n", kDashes);
}

// A project whose first property group says it is a skeleton or a plain node has its origin at
// its centre; anything else (a layer, a file with no root or no child element, a file that is not
// XML) is drawn from the lower left corner.
bool isCentredProject(const std::string& path) {
    std::string text;
    if (!cocos2d::readBoundedFile(path, "RuntimeCCSImpl", text))
        return false;
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !document.RootElement())
        return false;
    const tinyxml2::XMLElement* group = document.RootElement()->FirstChildElement();
    if (!group || std::strcmp(group->Name(), "PropertyGroup") != 0)
        return false;
    const tinyxml2::XMLAttribute* type = group->FirstAttribute();
    return type && std::strcmp(type->Name(), "Type") == 0 &&
           (std::strcmp(type->Value(), "Skeleton") == 0 || std::strcmp(type->Value(), "Node") == 0);
}

// The node sized to the visible area and laid out again against that size.
void fitToVisibleArea(cocos2d::Node* node) {
    node->setContentSize(cocos2d::Director::getInstance()->getVisibleSize());
    cocos2d::ui::Helper::doLayout(node);
}

// A new scene holding the node replaces the running one (or becomes the first).
void showNode(cocos2d::Node* node) {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::Scene* scene = cocos2d::Scene::create();
    scene->addChild(node);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void showProjectFile(const std::string& path) {
    cocos2d::Node* node = cocos2d::CSLoader::createNodeWithFlatBuffersForSimulator(path);
    if (!node)
        return;
    auto* action =
        cocostudio::timeline::ActionTimelineCache::getInstance()->createActionWithFlatBuffersForSimulator(path);
    if (action) {
        node->runAction(action);
        action->gotoFrameAndPlay(0);
    }
    fitToVisibleArea(node);
    if (isCentredProject(path)) {
        const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
        node->setPosition(visible.width / 2, visible.height / 2);
    }
    showNode(node);
}

void showBinaryFile(const std::string& path) {
    cocos2d::Node* node = cocos2d::CSLoader::createNode(path);
    if (!node)
        return;
    fitToVisibleArea(node);
    showNode(node);
}

} // namespace

void RuntimeCCSImpl::startScript(const std::string& path) {
    const std::string file = path.empty() ? RuntimeConfigFile::getInstance()->getEntryFile() : path;
    if (file.find(".csd") != std::string::npos) {
        logProjectBanner(file);
        showProjectFile(file);
    } else if (file.find(".csb") != std::string::npos) {
        logBinaryBanner(file);
        showBinaryFile(file);
    }
}
