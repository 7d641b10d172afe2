#pragma once

// Internal to the HTTP client: the thread that runs every transfer, through one libcurl multi
// handle, so that many requests share a thread and stopping never waits on a slow peer.

#include "engine/network/HttpTransfer.h"

#include <curl/curl.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cocos2d {
namespace network {

class HttpWorker {
public:
    // Called on the worker thread once for every submitted task that was started and ended.
    using ResultHandler = std::function<void(HttpResult&&)>;

    explicit HttpWorker(ResultHandler onResult);
    // Stops at once: transfers still running are dropped without results.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Any thread. Queued tasks run one at a time in order; the others start at once.
    void submit(HttpTask task);

private:
    void run();
    bool isStopping();
    void takeSubmitted();
    void start(HttpTask task);
    void startNextQueued();
    void collectFinished();
    void finish(std::unique_ptr<HttpTransfer> transfer);
    void dropRunning();

    ResultHandler _onResult;
    CURLM* _multi = nullptr;
    CURLSH* _cookieShare = nullptr;

    std::mutex _mutex;
    std::vector<HttpTask> _submitted;
    bool _stopping = false;

    // Worker thread only.
    std::deque<HttpTask> _queued;
    bool _queuedRunning = false;
    std::map<CURL*, std::unique_ptr<HttpTransfer>> _running;

    std::thread _thread;
};

} // namespace network
} // namespace cocos2d
