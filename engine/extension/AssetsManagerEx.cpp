/*
 * Implements a version check that only reads the local manifest and reports its outcome as a
 * custom event named after the manager. A listener type matches that name. Events are dispatched
 * synchronously through the director's dispatcher, and each one carries a raw pointer to its
 * manager.
 */
#include "engine/extension/AssetsManagerEx.h"

#include "engine/base/Director.h"
#include "engine/base/data/JsonFields.h"
#include "engine/base/data/JsonParse.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"

#include <new>

namespace cocos2d {
namespace extension {

namespace {

const char* const kEventPrefix = "__cocos2dx_assetsmanagerex_event";

} // namespace

EventAssetsManagerEx::EventAssetsManagerEx(AssetsManagerEx* manager, EventCode code, std::string message)
    : EventCustom(manager->getEventName()), _manager(manager), _code(code), _message(std::move(message)) {}

AssetsManagerEx::AssetsManagerEx(const std::string& manifestUrl, const std::string& storagePath)
    : _manifestUrl(manifestUrl), _storagePath(storagePath), _eventName(kEventPrefix + std::to_string(_ID)) {}

AssetsManagerEx* AssetsManagerEx::create(const std::string& manifestUrl, const std::string& storagePath) {
    auto* manager = new (std::nothrow) AssetsManagerEx(manifestUrl, storagePath);
    if (manager)
        manager->autorelease();
    return manager;
}

void AssetsManagerEx::checkUpdate() {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(_manifestUrl);
    // An empty URL is rejected outright.
    if (_manifestUrl.empty() || !files->isFileExist(path)) {
        report(EventAssetsManagerEx::EventCode::ERROR_NO_LOCAL_MANIFEST, "no local manifest");
        return;
    }
    rapidjson::Document manifest;
    const long size = files->getFileSize(path);
    // The size is checked before reading, so a manifest over 1 MiB is never loaded. A negative
    // size also fails.
    const bool parsed = size >= 0 && size <= kMaxManifestBytes && parseJson(manifest, files->getStringFromFile(path));
    // A manifest that parses but has no string "version" is reported as a parse error.
    if (!parsed || !json::stringMember(manifest, "version", &_localVersion)) {
        report(EventAssetsManagerEx::EventCode::ERROR_PARSE_MANIFEST, "bad local manifest");
        return;
    }
    // No NEW_VERSION_FOUND or progress event is ever sent from here.
    report(EventAssetsManagerEx::EventCode::ALREADY_UP_TO_DATE);
}

// Listeners may release this manager: it lives until the event is delivered.
void AssetsManagerEx::report(EventAssetsManagerEx::EventCode code, const std::string& message) {
    retain();
    // The event lives on the stack, so a listener must not keep its pointer past the callback.
    EventAssetsManagerEx event(this, code, message);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    release();
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::create(AssetsManagerEx* manager, const Callback& callback) {
    // Null for a null manager. Otherwise only the manager's event name is kept.
    return manager ? create(manager->getEventName(), callback) : nullptr;
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::create(const std::string& eventName,
                                                                   const Callback& callback) {
    return autoreleasedIfInitialised(
        new (std::nothrow) EventListenerAssetsManagerEx(),
        [&](EventListenerAssetsManagerEx* listener) { return listener->init(eventName, callback); });
}

bool EventListenerAssetsManagerEx::init(const std::string& eventName, const Callback& callback) {
    _callback = callback;
    // The cast assumes every event under this name is an EventAssetsManagerEx, as report sends.
    // _callback is read at dispatch time.
    return EventListenerCustom::init(eventName, [this](EventCustom* event) {
        if (_callback)
            _callback(static_cast<EventAssetsManagerEx*>(event));
    });
}

bool EventListenerAssetsManagerEx::checkAvailable() {
    // A listener with an empty callback is reported as not available.
    return EventListenerCustom::checkAvailable() && _callback != nullptr;
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::clone() {
    // The copy uses the same event name and callback, so it hears the same manager.
    return create(getListenerID(), _callback);
}

} // namespace extension
} // namespace cocos2d
