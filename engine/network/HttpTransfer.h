#pragma once

// Internal to the HTTP client: the plain data that crosses between the main thread and the
// worker (no engine objects), and one libcurl easy handle configured from it.

#include "engine/network/ByteBudget.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
namespace network {

// Everything the worker needs to run one request, copied on the main thread at send time.
struct HttpTask {
    unsigned long id = 0;
    bool queued = false;
    HttpRequest::Type type = HttpRequest::Type::UNKNOWN;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeout = 30;
    long readTimeout = 60;
    std::string caFile; // empty: the system's store
    bool cookies = false;
    std::string cookieFile; // empty: in memory only
    size_t maxBody = HttpClient::kDefaultMaxResponseSize;
    size_t maxHeader = HttpClient::kMaxResponseHeaderSize;
    // The bytes that all responses of one client hold, from their arrival on the worker until the
    // main thread has delivered them; null: none.
    std::shared_ptr<ByteBudget> budget;
};

struct HttpResult {
    unsigned long id = 0;
    bool succeed = false;
    bool completed = false; // the exchange ended normally, whatever the status
    long responseCode = 0;
    std::vector<char> body;
    std::vector<char> header;
    std::string error;
    ByteCharge charge; // for the body and header bytes
};

// One transfer in progress on the worker thread.
class HttpTransfer {
public:
    // cookieShare may be null; it must outlive the transfer.
    HttpTransfer(HttpTask task, CURLSH* cookieShare);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Null when the request could not be turned into a transfer; result() then says why.
    CURL* handle() const { return _curl; }
    bool isQueued() const { return _task.queued; }

    // Records how libcurl ended the transfer.
    void finish(CURLcode code);
    HttpResult& result() { return _result; }

private:
    bool configure(CURLSH* cookieShare);
    bool configureTls();
    bool configureHeaders();
    bool configureCookies(CURLSH* cookieShare);
    bool configureMethod();
    void fail(const std::string& why);
    // The response passed a bound: it counts as no answer at all, and none of it is kept.
    void refuse(const std::string& why);

    // Every option is checked: a transfer that silently lost one (its CA file, say) must not run.
    template <typename T>
    bool setOption(CURLoption option, T value) {
        CURLcode code = curl_easy_setopt(_curl, option, value);
        if (code != CURLE_OK)
            fail(std::string("libcurl refused an option: ") + curl_easy_strerror(code));
        return code == CURLE_OK;
    }

    // Appends the bytes, growing `into` no further than `bound` (at once to `expected`, the length
    // the peer declared, when that fits; 0 when unknown); false, with nothing kept, when the
    // client's budget cannot pay for the growth.
    bool keep(std::vector<char>& into, const char* data, size_t length, size_t bound, size_t expected);

    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);

    HttpTask _task;
    HttpResult _result;
    CURL* _curl = nullptr;
    curl_slist* _headerList = nullptr;
    char _errorBuffer[CURL_ERROR_SIZE] = {};
    bool _bodyTooLong = false;
    size_t _headerBytes = 0; // of every response of the transfer
    bool _headerTooLong = false;
    bool _overBudget = false;
};

} // namespace network
} // namespace cocos2d
