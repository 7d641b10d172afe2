#include "player/runtime/RuntimeCCSImpl.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Widget.h"
#include "player/settings/RuntimeConfigFile.h"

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

// The file's node tree, sized to the visible area, in a new scene that replaces the running one
// (or becomes the first).
void showStudioFile(const std::string& path) {
    cocos2d::ui::Widget* node = cocostudio::GUIReader::getInstance()->widgetFromJsonFile(path.c_str());
    if (!node)
        return;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    node->setContentSize(director->getVisibleSize());
    cocos2d::Scene* scene = cocos2d::Scene::create();
    scene->addChild(node);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

} // namespace

void RuntimeCCSImpl::startScript(const std::string& path) {
    const std::string file = path.empty() ? RuntimeConfigFile::getInstance()->getEntryFile() : path;
    if (file.find(".csd") != std::string::npos)
        logProjectBanner(file);
    else if (file.find(".csb") != std::string::npos)
        logBinaryBanner(file);
    else
        return;
    showStudioFile(file);
}
