#pragma once

// The start-up update of the game's resources, on the main thread. It reads the packaged gateway
// file, shows the update scene, asks the gateway for the resource list and hands the work to one
// updater worker, whose reports it turns into progress, texts in the player's language and error
// alerts with a retry. When the update has nothing to do, is done or is skipped, it puts the
// search paths back and calls the completion on a later frame.

#include "client/boot/TlsWarmupWait.h"
#include "client/update-scene/UpdateLockWait.h"
#include "client/update-scene/UpdateProgress.h"
#include "client/update-scene/UpdateScene.h"
#include "client/update-scene/UpdateTexts.h"
#include "client/updater/ResUpdaterDelegate.h"

#include <rapidjson/fwd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
namespace network {
class HttpResponse;
}
namespace ui {
class LoadingBar;
class Text;
class Widget;
} // namespace ui
} // namespace cocos2d

namespace zant {

class ResUpdater;

class AutoUpdate : public ResUpdaterDelegate {
public:
    using Completion = std::function<void()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static AutoUpdate* getInstance();
    // Ends the current update (worker, scheduled entries, pending gateway answer) and forgets the
    // instance; the next getInstance starts afresh. For tests.
    static void destroyInstance();

    void start(Completion completion);

    // The gateway steps.
    void checkGatewayFile();
    void requestGateway();
    void onGatewayResponse(cocos2d::network::HttpResponse* response);
    // true: the gateway request waits for the TLS warm-up and will be made again.
    bool waitTlsWarmup();
    // true: another copy of the program updates this writable folder; the gateway request waits
    // for its lock and will be made again.
    bool waitUpdateLock();

    void loadLanguage();
    void loadTexts(const rapidjson::Value& object);

    // Reports of the worker.
    void onNoUpdate() override;
    void onUpdateOk() override;
    void onProgress(int64_t total, int64_t done) override;
    void onError(int errorId, const std::string& text) override;
    void onUnzipProgress(int packageIndex, int packageCount, int entryIndex, int entryCount, int64_t unpackedBytes,
                         int64_t totalBytes) override;

    void leave();

    // The update scene.
    void showUpdateScene();
    void restoreScene();
    void showAlert(const std::string& message, std::function<void()> retry);

    // The clock of the speed sample and the TLS wait (tests drive it).
    void setClock(Clock clock);

    const std::string& getGatewayUrl() const { return _gatewayUrl; }
    std::string getText(const std::string& key) const { return _texts.get(key); }
    const UpdateProgress& getProgress() const { return _progress; }
    UpdateScene& getScene() { return _scene; }
    ResUpdater* getWorker() const { return _worker.get(); }
    cocos2d::ui::Widget* getLayoutRoot() const { return _layoutRoot; }
    cocos2d::ui::LoadingBar* getLoadingBar() const { return _loadingBar; }
    cocos2d::ui::Text* getMessageText() const { return _messageText; }
    const std::vector<std::string>& getSavedSearchPaths() const { return _savedSearchPaths; }

    static const char* const kCheckEntryKey; // "AutoUpdate_checkResAndUpdate"
    static const char* const kLeaveEntryKey; // "AutoUpdate_leave"

private:
    AutoUpdate();
    ~AutoUpdate() override;

    // Leaves the update after the worker's terminal report.
    void endWorker(const char* logLine);
    void showProgress();
    void setStatus(const std::string& text);
    void useUpdateSearchPaths();
    void loadLayout();
    void releaseLayout();
    void scheduleOnce(const char* key, std::function<void()> call);

    Completion _completion;
    std::unique_ptr<ResUpdater> _worker;
    std::string _gatewayUrl;
    std::vector<std::string> _savedSearchPaths;
    bool _searchPathsSaved = false;
    cocos2d::ui::Widget* _layoutRoot = nullptr;
    cocos2d::ui::LoadingBar* _loadingBar = nullptr;
    cocos2d::ui::Text* _messageText = nullptr;

    Clock _clock;
    UpdateTexts _texts;
    UpdateProgress _progress;
    UpdateScene _scene;
    TlsWarmupWait _tlsWait;
    UpdateLockWait _lockWait;
    // Answers to a gateway request made by a destroyed instance are dropped.
    std::shared_ptr<int> _alive;
};

} // namespace zant
