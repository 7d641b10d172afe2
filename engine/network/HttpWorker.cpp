/*
 * Runs every HTTP transfer on one background thread through a libcurl multi handle. Any thread may
 * call submit, which appends the task to a mutex-guarded list and wakes the poll. The loop then
 * turns each task into an HttpTransfer, drives curl_multi_perform, collects finished handles and
 * passes each result to the handler on the worker thread. Queued tasks wait in a deque so that
 * only one of them runs at a time. All transfers share one cookie store, and the destructor stops,
 * wakes and joins the thread before it frees the libcurl handles.
 */
#include "engine/network/HttpWorker.h"

#include <utility>

namespace cocos2d {
namespace network {

namespace {
// Upper bound of one wait; submit and stop wake the worker earlier.
const int kPollMilliseconds = 1000;
} // namespace

HttpWorker::HttpWorker(ResultHandler onResult) : _onResult(std::move(onResult)) {
    _multi = curl_multi_init();
    _cookieShare = curl_share_init();
    if (_cookieShare)
        curl_share_setopt(_cookieShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    // The thread starts last, once _multi and _cookieShare hold their final values, because run
    // reads both.
    _thread = std::thread(&HttpWorker::run, this);
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    // Waking the poll lets the loop see _stopping now, not after up to kPollMilliseconds.
    if (_multi)
        curl_multi_wakeup(_multi);
    if (_thread.joinable())
        _thread.join();
    // The share is freed only after the join, once dropRunning has destroyed every transfer that
    // was set up with it.
    if (_cookieShare)
        curl_share_cleanup(_cookieShare);
    if (_multi)
        curl_multi_cleanup(_multi);
}

void HttpWorker::submit(HttpTask task) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _submitted.push_back(std::move(task));
    }
    if (_multi)
        curl_multi_wakeup(_multi);
}

bool HttpWorker::isStopping() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _stopping;
}

void HttpWorker::run() {
    while (!isStopping()) {
        takeSubmitted();
        if (_multi) {
            int stillRunning = 0;
            curl_multi_perform(_multi, &stillRunning);
            collectFinished();
            curl_multi_poll(_multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
    }
    dropRunning();
}

void HttpWorker::takeSubmitted() {
    std::vector<HttpTask> tasks;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Swapping takes the whole list in one short lock, so transfers are built without holding
        // the mutex and submit never waits on them.
        tasks.swap(_submitted);
    }
    for (HttpTask& task : tasks) {
        if (task.queued)
            _queued.push_back(std::move(task));
        else
            start(std::move(task));
    }
    startNextQueued();
}

// A queued task that cannot even start ends at once, so the next one may follow in this loop.
void HttpWorker::startNextQueued() {
    while (!_queuedRunning && !_queued.empty()) {
        // The flag is set before start because start may call finish synchronously, which clears
        // it again and lets this loop go on to the next queued task.
        _queuedRunning = true;
        HttpTask task = std::move(_queued.front());
        _queued.pop_front();
        start(std::move(task));
    }
}

void HttpWorker::start(HttpTask task) {
    auto transfer = std::make_unique<HttpTransfer>(std::move(task), _cookieShare);
    CURL* handle = transfer->handle();
    // A transfer that never reaches the multi handle still ends through finish, so its caller gets
    // a result carrying the reason.
    if (!handle || !_multi) {
        finish(std::move(transfer));
        return;
    }
    CURLMcode code = curl_multi_add_handle(_multi, handle);
    if (code != CURLM_OK) {
        transfer->result().error = curl_multi_strerror(code);
        finish(std::move(transfer));
        return;
    }
    _running.emplace(handle, std::move(transfer));
}

void HttpWorker::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* handle = message->easy_handle;
        CURLcode code = message->data.result;
        auto found = _running.find(handle);
        if (found == _running.end())
            continue;
        std::unique_ptr<HttpTransfer> transfer = std::move(found->second);
        _running.erase(found);
        // The handle leaves the multi handle before the transfer is destroyed in finish.
        curl_multi_remove_handle(_multi, handle);
        transfer->finish(code);
        finish(std::move(transfer));
    }
    startNextQueued();
}

void HttpWorker::finish(std::unique_ptr<HttpTransfer> transfer) {
    if (transfer->isQueued())
        _queuedRunning = false;
    HttpResult result = std::move(transfer->result());
    // The handle goes first: its cleanup writes the cookie jar, which the callback may read.
    transfer.reset();
    _onResult(std::move(result));
}

void HttpWorker::dropRunning() {
    // Handles leave the multi handle before clear destroys their transfers, and no results are
    // reported for them.
    for (auto& entry : _running)
        curl_multi_remove_handle(_multi, entry.first);
    _running.clear();
    _queued.clear();
}

} // namespace network
} // namespace cocos2d
