/*
 * Runs each HTTP transfer on its own thread and reports on the main thread. Setters fill the
 * libcurl handle and lists while the state is idle. start() sets the state to in progress, takes a
 * reference, launches work() and schedules update() each frame. Once the state leaves in progress,
 * update() hands the outcome to the listener, then polls waitForWorker until the thread ends,
 * joins it and drops the reference.
 */
#include "player/runtime/HTTPRequest.h"

#include "engine/base/Director.h"
#include "engine/base/Macros.h"
#include "engine/base/Scheduler.h"
#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <new>

namespace cocos2d {
namespace extra {

namespace {

const int kDefaultTimeoutSeconds = 10;
// Key of the per-frame wait that update() schedules, so waitForWorker can unschedule that callback
// alone.
const char kReleaseKey[] = "HTTPRequest.release";

// The same CA bundle as the program's HTTP client; empty means the system's store.
std::string caBundle() {
    return network::HttpClient::getInstance()->caBundleForRequests();
}

} // namespace

HTTPRequest* HTTPRequest::create(HttpRequestListener* listener, const char* url, int method) {
    HTTPRequest* request = new (std::nothrow) HTTPRequest();
    if (request && request->initWithListener(listener, url, method)) {
        request->autorelease();
        return request;
    }
    // On a failed init the object is deleted here, so null leaves the caller nothing to free.
    delete request;
    return nullptr;
}

bool HTTPRequest::initWithListener(HttpRequestListener* listener, const char* url, int method) {
    _listener = listener;
    return initWithUrl(url, method);
}

bool HTTPRequest::initWithUrl(const char* url, int method) {
    CCASSERT(url, "HTTPRequest::initWithUrl() - invalid url");
    if (!url)
        return false;
    curl_global_init(CURL_GLOBAL_ALL);
    _curl = curl_easy_init();
    if (!_curl)
        return false;
    setRequestUrl(url);
    curl_easy_setopt(_curl, CURLOPT_USERAGENT, "libcurl");
    setTimeout(kDefaultTimeoutSeconds);
    // libcurl must not use signals for timeouts when it runs on a worker thread.
    curl_easy_setopt(_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(_curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(_curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string bundle = caBundle();
    if (!bundle.empty())
        curl_easy_setopt(_curl, CURLOPT_CAINFO, bundle.c_str());
    if (method == kMethodPost) {
        // The POST starts with an empty copied body, which setPOSTData or the encoded POST fields
        // replace later.
        curl_easy_setopt(_curl, CURLOPT_POST, 1L);
        curl_easy_setopt(_curl, CURLOPT_COPYPOSTFIELDS, "");
    }
    return true;
}

HTTPRequest::~HTTPRequest() {
    // The worker uses this object until it ends, so it is joined before the handle is freed.
    if (_worker.joinable())
        _worker.join();
    releaseConnection();
}

void HTTPRequest::releaseConnection() {
    // The released state makes every idle-only call refuse, and the swap frees the body's memory,
    // not just its length.
    _state = kStateReleased;
    std::string().swap(_body);
    if (_form) {
        curl_mime_free(_form);
        _form = nullptr;
    }
    if (_curl) {
        curl_easy_cleanup(_curl);
        _curl = nullptr;
    }
}

bool HTTPRequest::isIdle(const char* failure) {
    const bool idle = _state == kStateIdle;
    CCASSERT(idle, failure);
    return idle;
}

void HTTPRequest::setRequestUrl(const char* url) {
    CCASSERT(url, "HTTPRequest::setRequestUrl() - invalid url");
    if (!url || !_curl)
        return;
    _url = url;
    curl_easy_setopt(_curl, CURLOPT_URL, _url.c_str());
}

void HTTPRequest::addRequestHeader(const char* line) {
    CCASSERT(line, "HTTPRequest::addRequestHeader() - invalid header");
    if (isIdle("HTTPRequest::addRequestHeader() - request not idle") && line)
        _headers.push_back(line);
}

void HTTPRequest::addPOSTValue(const char* key, const char* value) {
    CCASSERT(key, "HTTPRequest::addPOSTValue() - invalid key");
    if (isIdle("HTTPRequest::addPOSTValue() - request not idle") && key)
        _postFields[key] = value ? value : "";
}

void HTTPRequest::setPOSTData(const char* data) {
    CCASSERT(data, "HTTPRequest::setPOSTData() - invalid post data");
    if (!isIdle("HTTPRequest::setPOSTData() - request not idle") || !data)
        return;
    // Dropping the fields stops work() from replacing this raw body with encoded ones. The data is
    // copied, so the caller may free it.
    _postFields.clear();
    curl_easy_setopt(_curl, CURLOPT_POST, 1L);
    curl_easy_setopt(_curl, CURLOPT_COPYPOSTFIELDS, data);
}

void HTTPRequest::addFormContents(const char* name, const char* value) {
    if (!isIdle("HTTPRequest::addFormContents() - request not idle") || !name || !value)
        return;
    // The form is made on first use; work() attaches it and frees it after the transfer.
    if (!_form)
        _form = curl_mime_init(_curl);
    curl_mimepart* part = curl_mime_addpart(_form);
    curl_mime_name(part, name);
    curl_mime_data(part, value, CURL_ZERO_TERMINATED);
}

void HTTPRequest::addFormFile(const char* name, const char* filePath, const char* contentType) {
    if (!isIdle("HTTPRequest::addFormFile() - request not idle") || !name || !filePath)
        return;
    if (!_form)
        _form = curl_mime_init(_curl);
    curl_mimepart* part = curl_mime_addpart(_form);
    curl_mime_name(part, name);
    curl_mime_filedata(part, filePath);
    if (contentType)
        curl_mime_type(part, contentType);
}

void HTTPRequest::setRequestCookies(const char* cookies) {
    if (isIdle("HTTPRequest::setRequestCookies() - request not idle"))
        curl_easy_setopt(_curl, CURLOPT_COOKIE, cookies ? cookies : "");
}

void HTTPRequest::setAcceptEncoding(int kind) {
    if (!isIdle("HTTPRequest::setAcceptEncoding() - request not idle"))
        return;
    const char* encoding = kind == kAcceptEncodingGzip      ? "gzip"
                           : kind == kAcceptEncodingDeflate ? "deflate"
                                                            : "identity";
    curl_easy_setopt(_curl, CURLOPT_ACCEPT_ENCODING, encoding);
}

void HTTPRequest::setTimeout(int seconds) {
    if (!isIdle("HTTPRequest::setTimeout() - request not idle") || !_curl)
        return;
    curl_easy_setopt(_curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(seconds));
    curl_easy_setopt(_curl, CURLOPT_TIMEOUT, static_cast<long>(seconds));
}

bool HTTPRequest::start() {
    if (!isIdle("HTTPRequest::start() - request not idle") || !_curl)
        return false;
    // The state turns to in progress before the thread exists, so the setters already refuse and
    // finishWork's swap from in progress can succeed.
    _state = kStateInProgress;
    _workerState = kWorkerRunning;
    // Keeps the object alive while the worker runs, even if its owner lets go; waitForWorker
    // releases it.
    retain();
    curl_easy_setopt(_curl, CURLOPT_HTTP_CONTENT_DECODING, 1L);
    curl_easy_setopt(_curl, CURLOPT_WRITEFUNCTION, &HTTPRequest::onBody);
    curl_easy_setopt(_curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(_curl, CURLOPT_HEADERFUNCTION, &HTTPRequest::onHeader);
    curl_easy_setopt(_curl, CURLOPT_HEADERDATA, this);
    // Enables the progress callback; without it onProgress never runs and cancel() cannot stop a
    // transfer.
    curl_easy_setopt(_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(_curl, CURLOPT_XFERINFOFUNCTION, &HTTPRequest::onProgress);
    curl_easy_setopt(_curl, CURLOPT_XFERINFODATA, this);
    // An empty name turns on the cookie engine without reading a file, so work() can list the
    // cookies received.
    curl_easy_setopt(_curl, CURLOPT_COOKIEFILE, "");
    _worker = std::thread(&HTTPRequest::work, this);
    Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
    return true;
}

void HTTPRequest::cancel() {
    _listener = nullptr;
    int expected = kStateIdle;
    // An idle request becomes cancelled, so start() refuses it; a running one becomes cancelled,
    // so onProgress aborts it. Completed, failed or released requests keep their state.
    if (!_state.compare_exchange_strong(expected, kStateCancelled)) {
        expected = kStateInProgress;
        _state.compare_exchange_strong(expected, kStateCancelled);
    }
}

// Main thread: once the request has left "in progress", hand the result over and wait for the
// worker to end before dropping the reference that start() took.
void HTTPRequest::update(float) {
    if (_state == kStateInProgress)
        return;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->unscheduleUpdate(this);
    // After a cancel the worker may still run, so the join waits in a per-frame check instead of
    // blocking this frame.
    if (_workerState != kWorkerNotStarted)
        scheduler->schedule([this](float dt) { waitForWorker(dt); }, this, 0.0f, false, kReleaseKey);
    // cancel() clears the listener, so a cancelled request reports to nobody.
    if (!_listener)
        return;
    if (_state == kStateCompleted)
        _listener->onFinished(this);
    else
        _listener->onFailed(this);
}

void HTTPRequest::waitForWorker(float) {
    // finishWork marks the worker finished as one of its last steps, so the join here waits at
    // most for the thread to return.
    if (_workerState == kWorkerRunning)
        return;
    _worker.join();
    Director::getInstance()->getScheduler()->unschedule(kReleaseKey, this);
    release();
}

HTTPRequest::Progress HTTPRequest::getProgress() const {
    Progress progress;
    // Each slot is read on its own, so the four values may come from different progress reports.
    progress.downloadTotal = static_cast<double>(_progress[0].load());
    progress.downloaded = static_cast<double>(_progress[1].load());
    progress.uploadTotal = static_cast<double>(_progress[2].load());
    progress.uploaded = static_cast<double>(_progress[3].load());
    return progress;
}

} // namespace extra
} // namespace cocos2d
