#pragma once

#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventListenerCustom.h"

#include <string>

namespace cocos2d {
namespace extension {

class AssetsManagerEx;

// What an AssetsManagerEx reports, as a custom event named after its manager.
class EventAssetsManagerEx : public EventCustom {
public:
    enum class EventCode {
        ERROR_NO_LOCAL_MANIFEST,
        ERROR_DOWNLOAD_MANIFEST,
        ERROR_PARSE_MANIFEST,
        NEW_VERSION_FOUND,
        ALREADY_UP_TO_DATE,
        UPDATE_PROGRESSION,
        ASSET_UPDATED,
        ERROR_UPDATING,
        UPDATE_FINISHED,
        UPDATE_FAILED,
        ERROR_DECOMPRESS,
    };

    EventAssetsManagerEx(AssetsManagerEx* manager, EventCode code, std::string message = {});

    EventCode getEventCode() const { return _code; }
    AssetsManagerEx* getAssetsManagerEx() const { return _manager; }
    const std::string& getMessage() const { return _message; }
    float getPercent() const { return 0.0f; }

private:
    AssetsManagerEx* _manager;
    EventCode _code;
    std::string _message;
};

// The manifest-driven assets manager, as far as this build goes: checkUpdate reads the local
// manifest (a JSON object of at most kMaxManifestBytes with a "version" text) and reports a
// missing one, one that does not parse, or that it is up to date: this build publishes no remote
// manifests, so there is never anything to download.
class AssetsManagerEx : public Ref {
public:
    static constexpr long kMaxManifestBytes = 1 << 20;

    static AssetsManagerEx* create(const std::string& manifestUrl, const std::string& storagePath);

    void checkUpdate();
    const std::string& getLocalVersion() const { return _localVersion; }
    const std::string& getStoragePath() const { return _storagePath; }
    // The custom event name its events carry; unique per manager.
    const std::string& getEventName() const { return _eventName; }

private:
    AssetsManagerEx(const std::string& manifestUrl, const std::string& storagePath);
    void report(EventAssetsManagerEx::EventCode code, const std::string& message = {});

    std::string _manifestUrl;
    std::string _storagePath;
    std::string _eventName;
    std::string _localVersion;
};

// Listens for one manager's events (by its event name: it does not keep the manager).
class EventListenerAssetsManagerEx : public EventListenerCustom {
public:
    using Callback = std::function<void(EventAssetsManagerEx*)>;

    static EventListenerAssetsManagerEx* create(AssetsManagerEx* manager, const Callback& callback);
    bool checkAvailable() override;
    EventListenerAssetsManagerEx* clone() override;

protected:
    EventListenerAssetsManagerEx() = default;

private:
    static EventListenerAssetsManagerEx* create(const std::string& eventName, const Callback& callback);
    bool init(const std::string& eventName, const Callback& callback);

    Callback _callback;
};

} // namespace extension
} // namespace cocos2d
