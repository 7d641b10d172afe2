// The controller's gateway steps, texts, end of the update and life cycle.
#include "client/update-scene/AutoUpdate.h"

#include "client/common/SplitString.h"
#include "client/updater/GuardedGet.h"
#include "client/updater/ResUpdater.h"
#include "client/updater/UpdaterOutput.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/data/JsonParse.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LoadingBar.h"

#include <rapidjson/document.h>

using cocos2d::Director;
using cocos2d::FileUtils;
using cocos2d::network::HttpResponse;

namespace zant {

namespace {

// Returns a reference to one static pointer, so getInstance and destroyInstance read and reset the
// same instance.
AutoUpdate*& instance() {
    static AutoUpdate* autoUpdate = nullptr;
    return autoUpdate;
}

// The string value of "Res" in a JSON object; empty when it is missing or not a string.
std::string resourceListUrl(const rapidjson::Document& document) {
    // A body that parses but is not an object gives an empty URL, which the gateway step treats as
    // nothing to update.
    if (!document.IsObject())
        return std::string();
    const auto member = document.FindMember("Res");
    if (member == document.MemberEnd() || !member->value.IsString())
        return std::string();
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

} // namespace

const char* const AutoUpdate::kCheckEntryKey = "AutoUpdate_checkResAndUpdate";
const char* const AutoUpdate::kLeaveEntryKey = "AutoUpdate_leave";

AutoUpdate* AutoUpdate::getInstance() {
    if (!instance())
        instance() = new AutoUpdate();
    return instance();
}

void AutoUpdate::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

// The progress and both waits read the time through _clock at each call, so a clock set later by
// setClock reaches them too.
AutoUpdate::AutoUpdate()
    : _clock(std::chrono::steady_clock::now), _progress([this] { return _clock(); }),
      _tlsWait([this] { return _clock(); }), _lockWait([this] { return _clock(); }), _alive(std::make_shared<int>(0)) {}

AutoUpdate::~AutoUpdate() {
    _worker.reset();
    // Entries scheduled with this as target, such as the check and leave entries, are cancelled so
    // that none runs on a deleted instance.
    if (cocos2d::Scheduler* scheduler = Director::getInstance()->getScheduler())
        scheduler->unscheduleAllForTarget(this);
    releaseLayout();
}

void AutoUpdate::setClock(Clock clock) {
    _clock = std::move(clock);
}

void AutoUpdate::start(Completion completion) {
    // The completion is stored first because a missing gateway file reaches leave before start
    // returns. Even then, the completion itself runs on a later frame.
    _completion = std::move(completion);
    // Held from here while this copy updates; taking it finishes an apply that a crash left.
    _lockWait.take();
    checkGatewayFile();
}

// The first word of "rova/gateway" is the gateway URL; a file that starts with a separator has
// an empty first word and counts as no gateway.
void AutoUpdate::checkGatewayFile() {
    // The URL is cleared so that a call after the file has gone cannot reuse an earlier URL.
    _gatewayUrl.clear();
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist("rova/gateway")) {
        std::vector<std::string> pieces;
        splitString(files->getStringFromFile("rova/gateway"), " \t\n", pieces);
        _gatewayUrl = pieces.front();
        cocos2d::log("checkGatewayFile0: %s", _gatewayUrl.c_str());
    }
    if (_gatewayUrl.empty()) {
        cocos2d::log("no gateway file. skip update.");
        leave();
        return;
    }
    showUpdateScene();
}

void AutoUpdate::requestGateway() {
    const std::string checking = _texts.get("au_checkupdate");
    setStatus(checking);
    // While the gateway is asked, the bar is shown full and the progress sample starts over.
    if (_loadingBar)
        _loadingBar->setPercent(100.0f);
    _progress.reset();
    // Short-circuiting tries the lock only once the TLS wait is over. Whichever one waits calls
    // requestGateway again later.
    if (waitTlsWarmup() || waitUpdateLock())
        return;

    cocos2d::log("get gateway %s", _gatewayUrl.c_str());
    traceSink("GW  = " + _gatewayUrl);
    sendGuardedGet(_gatewayUrl, _alive, [this](HttpResponse* response) { onGatewayResponse(response); });
}

bool AutoUpdate::waitTlsWarmup() {
    return _tlsWait.waitTlsWarmup(this, [this] { requestGateway(); });
}

bool AutoUpdate::waitUpdateLock() {
    const auto retry = [this] { requestGateway(); };
    // One retry serves both the lock coming free and the reserr_0 alert that the lock wait shows
    // through the third callable. Either path starts the gateway request over.
    return _lockWait.waitForLock(this, retry, [this, retry] { showAlert(_texts.get("reserr_0"), retry); });
}

void AutoUpdate::onGatewayResponse(HttpResponse* response) {
    const auto retry = [this] { requestGateway(); };
    // Network failures and unparsable bodies show an alert with a retry. A parsed answer without
    // "Res" skips the update instead.
    if (!response->isSucceed()) {
        const int code = static_cast<int>(response->getResponseCode());
        cocos2d::log("URL '%s' rc:%d  msg:%s", _gatewayUrl.c_str(), code, response->getErrorBuffer());
        traceSink(formatText("GW FAIL rc=%d %s", code, response->getErrorBuffer()));
        showAlert(_texts.get("gwerr_net"), retry);
        return;
    }
    const std::vector<char>& body = *response->getResponseData();
    rapidjson::Document document;
    if (const cocos2d::JsonParseResult parsed = cocos2d::parseJson(document, body.data(), body.size()); !parsed) {
        cocos2d::log("jsonerr:%d. url:%s", static_cast<int>(parsed.code), _gatewayUrl.c_str());
        showAlert(_texts.get("gwerr_json"), retry);
        return;
    }
    const std::string listUrl = resourceListUrl(document);
    if (listUrl.empty()) {
        cocos2d::log("gateway no 'Res'. skip update.");
        leave();
        return;
    }
    traceSink("Res = " + listUrl);
    // Assigning a new worker deletes any previous one.
    _worker.reset(new ResUpdater(this, listUrl));
    // May report (and be deleted) before start returns.
    _worker->start();
}

void AutoUpdate::loadLanguage() {
    const std::string json = FileUtils::getInstance()->getStringFromFile("autoupdate/lang.json");
    cocos2d::Application* application = cocos2d::Application::getInstance();
    // Without an application object, the language code passed is empty.
    _texts.loadLanguage(json, application ? application->getCurrentLanguageCode() : std::string());
}

void AutoUpdate::loadTexts(const rapidjson::Value& object) {
    _texts.loadTexts(object);
}

void AutoUpdate::leave() {
    // The update lock, search paths and scene go back at once. The completion waits for a later
    // frame under kLeaveEntryKey.
    _lockWait.release();
    restoreScene();
    scheduleOnce(kLeaveEntryKey, [this] {
        if (_completion) {
            // The completion is copied first so that the callable stays alive while it runs, even
            // if it replaces _completion.
            const Completion completion = _completion;
            completion();
        }
    });
}

void AutoUpdate::scheduleOnce(const char* key, std::function<void()> call) {
    // Interval 0, repeat 0 and delay 0 run the call once on a coming scheduler tick. Using this as
    // target lets the destructor cancel it.
    Director::getInstance()->getScheduler()->schedule([call](float) { call(); }, this, 0.0f, 0, 0.0f, false, key);
}

} // namespace zant
