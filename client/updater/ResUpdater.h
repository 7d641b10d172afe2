#pragma once

// The updater worker for one update attempt. On the main thread it checks the packaged sign and
// serial against the local state, fetches the resource list and queues the newer packages; then
// up to eight download threads fetch them (with resume, each checked by MD5) while one unpacking
// thread unpacks them in list order into the Resources folder, advancing the local serial after
// each. Every report reaches the delegate on the main thread; the first failure ends the attempt
// with one onError. Deleting the worker cancels everything and reports nothing more.

#include "client/updater/ResApply.h"
#include "client/updater/ResList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace cocos2d {
namespace network {
class HttpResponse;
}
} // namespace cocos2d

namespace zant {

class ResUpdateJob;
class ResUpdaterDelegate;

class ResUpdater {
public:
    // Seconds allowed to connect (TCP and TLS handshake) before a download fails.
    static const int kDefaultConnectTimeout = 20;

    ResUpdater(ResUpdaterDelegate* delegate, const std::string& listUrl);
    // Cancels the threads, waits for the unpacking thread and, for a bounded time, for the
    // download threads; reports queued before are dropped.
    ~ResUpdater();
    ResUpdater(const ResUpdater&) = delete;
    ResUpdater& operator=(const ResUpdater&) = delete;

    void start();
    void checkSign();
    void requestResList();
    void onResListResponse(cocos2d::network::HttpResponse* response);
    void startDownloads();
    // Main thread: hands the current download and unpack progress to the delegate.
    void reportProgress();

    // 0 means libcurl's default; negative values are ignored.
    void setConnectTimeout(int seconds);
    int getConnectTimeout() const { return _connectTimeout; }

    ResUpdaterDelegate* getDelegate() const { return _delegate; }
    const std::string& getBaseUrl() const { return _baseUrl; }
    const std::string& getListFileName() const { return _listFileName; }
    const std::string& getPackageSign() const { return _packageSign; }
    int getPackageSerial() const { return _packageSerial; }
    int getLocalSerial() const;
    int getRemoteSerial() const { return _remoteSerial; }
    const std::vector<ResTask>& getTasks() const { return _tasks; }
    int64_t getTotalSize() const { return _totalSize; }

private:
    bool queueTasks(const ResList& list, int realSerial);
    void waitForThreads();

    ResUpdaterDelegate* _delegate;
    int _connectTimeout = kDefaultConnectTimeout;
    std::string _baseUrl;
    std::string _listFileName;
    std::string _packageSign;
    int _packageSerial = 0;
    int _localSerial = 0;
    int _remoteSerial = 0;
    std::vector<ResTask> _tasks;
    int64_t _totalSize = 0;
    ResApplyPlace _place;

    std::shared_ptr<int> _alive;
    std::shared_ptr<ResUpdateJob> _job;
    std::thread _unzipThread;
};

// A URL that starts with "http://" + patchServerHost() + "/" (exactly, case-sensitive) moves to
// "https://" with the same host and rest; every other URL stays as it is.
void upgradePatchUrl(std::string& url);

} // namespace zant
