#pragma once

// A small asynchronous HTTP client over libcurl: one request object, one worker thread per
// request, and a per-frame poll on the main thread that hands the result to a listener. TLS
// peers are always verified (against the CA bundle the program's HTTP client uses).
//
// Set-up happens on the main thread before start(); results are read once the request has
// left "in progress". cancel() may run while the worker transfers: the state is atomic and the
// worker checks it at each progress report.

#include "engine/base/Ref.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef void CURL;
struct curl_mime;

namespace cocos2d {
namespace extra {

class HTTPRequest;

class HttpRequestListener {
public:
    virtual ~HttpRequestListener() = default;
    virtual void onFinished(HTTPRequest* request) = 0;
    virtual void onFailed(HTTPRequest* request) = 0;
};

class HTTPRequest : public Ref {
public:
    enum { kMethodGet = 0, kMethodPost = 1 };
    enum { kStateIdle, kStateReleased, kStateInProgress, kStateCompleted, kStateCancelled, kStateFailed };
    enum { kAcceptEncodingGzip = 1, kAcceptEncodingDeflate = 2 };
    // A body larger than this ends the transfer as failed.
    static constexpr size_t kMaxBodySize = 64u << 20;

    struct Progress {
        double downloadTotal = 0;
        double downloaded = 0;
        double uploadTotal = 0;
        double uploaded = 0;
    };

    static HTTPRequest* create(HttpRequestListener* listener, const char* url, int method = kMethodGet);
    bool initWithListener(HttpRequestListener* listener, const char* url, int method = kMethodGet);
    bool initWithUrl(const char* url, int method);
    ~HTTPRequest() override;

    void setRequestUrl(const char* url);
    const std::string& getRequestUrl() const { return _url; }
    void addRequestHeader(const char* line);
    void addPOSTValue(const char* key, const char* value);
    void setPOSTData(const char* data);
    void addFormContents(const char* name, const char* value);
    void addFormFile(const char* name, const char* filePath, const char* contentType);
    void setRequestCookies(const char* cookies);
    void setAcceptEncoding(int kind);
    void setTimeout(int seconds);

    bool start();
    // Forgets the listener; a request not yet finished ends cancelled.
    void cancel();

    int getState() const { return _state.load(); }
    int getResponseStatusCode();
    std::vector<std::string> getResponseHeaders();
    // The header lines received so far, joined; readable while the request is in progress.
    std::string getResponseHeadersString();
    std::string getResponseString();
    // A new copy of the body that the caller frees with delete[]; null when not completed.
    unsigned char* getResponseData();
    int getResponseDataLength();
    // Bytes written; 0 when not completed or the file cannot be opened.
    size_t saveResponseData(const char* filename);
    std::string getResponseCookies();
    int getErrorCode() const { return _errorCode; }
    const std::string& getErrorMessage() const { return _errorMessage; }
    HttpRequestListener* getListener() const { return _listener; }
    Progress getProgress() const;

    // Called every frame on the main thread while the request runs.
    virtual void update(float dt);

private:
    enum { kWorkerNotStarted, kWorkerRunning, kWorkerFinished };

    HTTPRequest() = default;

    bool isIdle(const char* failure);
    bool isCompleted(const char* failure);
    void releaseConnection();
    void work();
    void finishWork(int code);
    void waitForWorker(float dt);

    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, long long downloadTotal, long long downloaded, long long uploadTotal,
                          long long uploaded);

    std::string _url;
    HttpRequestListener* _listener = nullptr;
    std::atomic<int> _workerState{kWorkerNotStarted};
    std::thread _worker;
    CURL* _curl = nullptr;
    curl_mime* _form = nullptr;
    std::atomic<int> _state{kStateIdle};
    int _errorCode = 0;
    std::string _errorMessage;
    std::map<std::string, std::string> _postFields;
    std::vector<std::string> _headers;
    long _responseCode = 0;
    // Appended by the worker while the main thread may read it.
    std::mutex _responseHeadersMutex;
    std::vector<std::string> _responseHeaders;
    std::string _body;
    std::string _responseCookies;
    std::atomic<long long> _progress[4] = {};
};

} // namespace extra
} // namespace cocos2d
