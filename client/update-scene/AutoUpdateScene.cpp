// The controller's side of the update scene: building it, the alert, and taking it down.
#include "client/update-scene/AutoUpdate.h"

#include "client/update-scene/UpdateAlert.h"
#include "client/updater/UpdateSearchPaths.h"
#include "client/updater/UpdaterFolders.h"
#include "client/updater/UpdaterOutput.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Macros.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

using namespace cocos2d;

namespace zant {

namespace {

// Above the scene's own parts, for an alert that has no layout to sit in.
const int kAlertZ = 100;

} // namespace

void AutoUpdate::showUpdateScene() {
    Director* director = Director::getInstance();
    if (GLView* view = director->getOpenGLView())
        view->setDesignResolutionSize(750.0f, 1334.0f, ResolutionPolicy::NO_BORDER);
    FileUtils::getInstance()->setPopupNotify(false);
    useUpdateSearchPaths();
    loadLanguage();
    loadLayout();

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 20, 80, 255)), -10);
    if (_layoutRoot)
        scene->addChild(_layoutRoot);
    director->runWithScene(scene);

    const Size visible = director->getVisibleSize();
    traceSink("=== DEBUG BUILD - man loading ===");
    traceSink(formatText("layout=%s  screen=%.0fx%.0f", _layoutRoot ? "OK" : "NULL", visible.width, visible.height));
    traceSink(std::string("bg.jpg exist=") + (FileUtils::getInstance()->isFileExist("autoupdate/bg.jpg") ? "Y" : "N"));

    _scene.build(scene, _texts.get("au_checkupdate"));
    scheduleOnce(kCheckEntryKey, [this] { requestGateway(); });
}

// Downloaded resources are found before packaged ones while the scene is shown.
void AutoUpdate::useUpdateSearchPaths() {
    FileUtils* files = FileUtils::getInstance();
    _savedSearchPaths = files->getSearchPaths();
    _searchPathsSaved = true;
    files->setSearchPaths(updateSearchPaths(_savedSearchPaths, getResourcesDir()));
}

// The layout only supplies the widgets that the status updates address; the scene draws its own
// bar and text, so the layout's are hidden.
void AutoUpdate::loadLayout() {
    releaseLayout();
    ui::Widget* root = cocostudio::GUIReader::getInstance()->widgetFromJsonFile("autoupdate/autoupdate.json");
    if (!root)
        return;
    _layoutRoot = root;
    _layoutRoot->retain();
    _loadingBar = dynamic_cast<ui::LoadingBar*>(ui::Helper::seekWidgetByName(root, "bar_process"));
    _messageText = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(root, "lbl_msg"));
    if (_messageText)
        _messageText->setString(_texts.get("au_checkupdate"));
    if (ui::Widget* background = ui::Helper::seekWidgetByName(root, "bg"))
        background->setVisible(false);
    if (_loadingBar)
        _loadingBar->setVisible(false);
    if (_messageText)
        _messageText->setVisible(false);
}

void AutoUpdate::releaseLayout() {
    CC_SAFE_RELEASE_NULL(_layoutRoot);
    _loadingBar = nullptr;
    _messageText = nullptr;
}

// The search paths and pop-ups go back even when the layout never loaded, so the game never
// starts with the update's search list.
void AutoUpdate::restoreScene() {
    if (_searchPathsSaved) {
        FileUtils::getInstance()->setSearchPaths(_savedSearchPaths);
        FileUtils::getInstance()->setPopupNotify(true);
        _searchPathsSaved = false;
    }
    if (_layoutRoot) {
        _layoutRoot->removeFromParent();
        releaseLayout();
    }
    _scene.restore();
}

// Without a layout the alert goes on the running scene, so the player can still retry. Nothing is
// updated while it waits for the player, so another copy may take the folder meanwhile.
void AutoUpdate::showAlert(const std::string& message, std::function<void()> retry) {
    _lockWait.release();
    Node* alert = createUpdateAlert(message, _texts.get("alert_title"), _texts.get("alert_retry"), std::move(retry));
    if (_layoutRoot) {
        _layoutRoot->addChild(alert);
        return;
    }
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene() ? director->getRunningScene() : director->getNextScene();
    if (scene)
        scene->addChild(alert, kAlertZ);
    else
        log("[ZANT] update alert without a scene: %s", message.c_str());
}

} // namespace zant
