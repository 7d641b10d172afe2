#include "engine/network/HttpClient.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/network/HttpTransfer.h"
#include "engine/network/HttpWorker.h"
#include "engine/platform/ExecutablePath.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <utility>

namespace cocos2d {
namespace network {

namespace {

HttpClient* s_instance = nullptr;

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void fillResponse(HttpResponse* response, HttpResult& result) {
    response->setSucceed(result.succeed);
    response->setTransferComplete(result.completed);
    response->setResponseCode(result.responseCode);
    response->setResponseData(&result.body);
    response->setResponseHeader(&result.header);
    response->setErrorBuffer(result.error.c_str());
}

} // namespace

HttpClient* HttpClient::getInstance() {
    if (!s_instance)
        s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = s_instance;
    s_instance = nullptr;
    delete client;
}

HttpClient::HttpClient()
    : _responseBudget(std::make_shared<ByteBudget>(kMaxResponseBytesInFlight)), _alive(std::make_shared<int>(0)) {}

HttpClient::~HttpClient() {
    _worker.reset();
    _alive.reset();
    for (auto& entry : _inFlight)
        entry.second->release();
    _inFlight.clear();
}

void HttpClient::send(HttpRequest* request) {
    submit(request, true);
}

void HttpClient::sendImmediate(HttpRequest* request) {
    submit(request, false);
}

void HttpClient::setTimeoutForConnect(int value) {
    _timeoutForConnect = value;
}

int HttpClient::getTimeoutForConnect() const {
    return _timeoutForConnect;
}

void HttpClient::setTimeoutForRead(int value) {
    _timeoutForRead = value;
}

int HttpClient::getTimeoutForRead() const {
    return _timeoutForRead;
}

void HttpClient::enableCookies(const char* cookieFile) {
    _cookiesEnabled = true;
    _cookieFilename = cookieFile ? cookieFile : "";
}

const std::string& HttpClient::getCookieFilename() const {
    return _cookieFilename;
}

void HttpClient::setSSLVerification(const std::string& caFile) {
    _sslCaFilename = caFile;
}

const std::string& HttpClient::getSSLVerification() const {
    return _sslCaFilename;
}

void HttpClient::setMaxResponseBytesInFlight(size_t bytes) {
    _responseBudget->setLimit(bytes);
}

size_t HttpClient::getMaxResponseBytesInFlight() const {
    return _responseBudget->limit();
}

std::string HttpClient::caBundleForRequests() const {
    if (!_sslCaFilename.empty())
        return _sslCaFilename;
    std::string beside = executableFolder();
    if (!beside.empty() && isRegularFile(beside + "cacert.pem"))
        return beside + "cacert.pem";
    return std::string();
}

void HttpClient::submit(HttpRequest* request, bool queued) {
    if (!request)
        return;
    // The Director must exist before the worker looks for it.
    Director::getInstance();
    if (!_worker) {
        // libcurl is opened and set up with the first request, not with the client: the
        // application makes the client at launch, and most launches send nothing through it.
        curl_global_init(CURL_GLOBAL_ALL);
        std::weak_ptr<int> alive = _alive;
        _worker.reset(new HttpWorker([this, alive](HttpResult&& result) { onWorkerResult(std::move(result), alive); }));
    }
    request->retain();
    HttpTask task;
    task.id = ++_lastTransferId;
    task.queued = queued;
    task.type = request->getRequestType();
    task.url = request->getUrl();
    if (request->getRequestDataSize() > 0)
        task.body.assign(request->getRequestData(), request->getRequestData() + request->getRequestDataSize());
    task.headers = request->getHeaders();
    task.connectTimeout = _timeoutForConnect;
    task.readTimeout = _timeoutForRead;
    task.caFile = caBundleForRequests();
    task.cookies = _cookiesEnabled;
    task.cookieFile = _cookieFilename;
    if (request->getMaxResponseSize())
        task.maxBody = request->getMaxResponseSize();
    task.budget = _responseBudget;
    _inFlight.emplace(task.id, request);
    _worker->submit(std::move(task));
}

// Worker thread: park the result and ask the main thread to pick it up.
void HttpClient::onWorkerResult(HttpResult&& result, const std::weak_ptr<int>& alive) {
    {
        std::lock_guard<std::mutex> lock(_resultsMutex);
        _results.push_back(std::move(result));
    }
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler)
        return;
    HttpClient* self = this;
    scheduler->performFunctionInCocosThread([self, alive] {
        if (alive.lock())
            self->deliverResults();
    });
}

// Main thread. A callback may destroy the client or send more requests, so each result is
// taken out of the client's books before its callback runs. The results give their bytes back
// to the budget as they go, once every callback of the batch has run.
void HttpClient::deliverResults() {
    std::vector<HttpResult> results;
    {
        std::lock_guard<std::mutex> lock(_resultsMutex);
        results.swap(_results);
    }
    std::weak_ptr<int> alive = _alive;
    for (HttpResult& result : results) {
        if (alive.expired())
            return;
        auto found = _inFlight.find(result.id);
        if (found == _inFlight.end())
            continue;
        HttpRequest* request = found->second;
        _inFlight.erase(found);
        deliver(request, result);
        request->release();
    }
}

void HttpClient::deliver(HttpRequest* request, HttpResult& result) {
    HttpResponse* response = new HttpResponse(request);
    fillResponse(response, result);
    // A copy: the callback may replace the request's own while it runs.
    ccHttpRequestCallback callback = request->getCallback();
    if (callback)
        callback(this, response);
    response->release();
}

} // namespace network
} // namespace cocos2d
