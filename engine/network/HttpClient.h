#pragma once

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cocos2d {
namespace network {

class HttpWorker;
class ByteBudget;
struct HttpResult;

// Asynchronous HTTP over libcurl. Transfers run on one worker thread; every callback runs on the
// main thread, from the Director's scheduler. TLS peers and host names are always verified:
// against the CA file given to setSSLVerification, else "cacert.pem" beside the executable when
// it exists, else the system's store. A given file that cannot be read fails the request with an
// error saying so, also logged.
//
// No peer can make a response grow without end: a body beyond its request's bound, or more
// header bytes than kMaxResponseHeaderSize (all responses of one transfer, redirects and interim
// answers included), ends the transfer. Such a request fails as one that got no answer: no status
// code, no body, no headers, the error saying which bound was passed (also logged).
//
// Nor can many peers together: all responses in flight, from their first byte until their
// callbacks have run, hold at most getMaxResponseBytesInFlight() bytes of body and headers. A
// response that would pass it fails the same way, whichever request it belongs to.
//
// All operations are for the main thread.
class HttpClient {
public:
    // The body bound of a request that sets none.
    static constexpr size_t kDefaultMaxResponseSize = 64u << 20;
    static constexpr size_t kMaxResponseHeaderSize = 256u << 10;
    // Room for four responses at the default body bound.
    static constexpr size_t kMaxResponseBytesInFlight = 256u << 20;

    static HttpClient* getInstance();
    // Stops the worker (in-flight transfers are abandoned without callbacks) and frees the client.
    static void destroyInstance();

    // Queued: these requests run one after the other, in the order sent.
    void send(HttpRequest* request);
    // Starts at once, alongside anything else in flight.
    void sendImmediate(HttpRequest* request);

    // Seconds allowed to connect, and for a whole transfer.
    void setTimeoutForConnect(int value);
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int value);
    int getTimeoutForRead() const;

    // Cookies are shared by all requests of this client; with a file they are also loaded from
    // and saved to it. nullptr or "" keeps them in memory only.
    void enableCookies(const char* cookieFile);
    const std::string& getCookieFilename() const;

    // The CA bundle that servers must chain to; empty restores the default choice. Verification
    // itself cannot be turned off.
    void setSSLVerification(const std::string& caFile);
    const std::string& getSSLVerification() const;

    // The bytes that all responses in flight may hold together (kMaxResponseBytesInFlight unless
    // set); a request whose own bound is larger cannot get more than this.
    void setMaxResponseBytesInFlight(size_t bytes);
    size_t getMaxResponseBytesInFlight() const;

    // The CA bundle a request sent now would use; empty means the system's store.
    std::string caBundleForRequests() const;

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();

    void submit(HttpRequest* request, bool queued);
    void onWorkerResult(HttpResult&& result, const std::weak_ptr<int>& alive);
    void deliverResults();
    void deliver(HttpRequest* request, HttpResult& result);

    int _timeoutForConnect = 30;
    int _timeoutForRead = 60;
    bool _cookiesEnabled = false;
    std::string _cookieFilename;
    std::string _sslCaFilename;
    std::shared_ptr<ByteBudget> _responseBudget;

    // Requests in flight, retained, by transfer id. Main thread only.
    std::map<unsigned long, HttpRequest*> _inFlight;
    unsigned long _lastTransferId = 0;

    // Results handed over by the worker, waiting for the main thread.
    std::mutex _resultsMutex;
    std::vector<HttpResult> _results;

    // Posted functions hold a weak copy, so that none runs against a destroyed client.
    std::shared_ptr<int> _alive;
    std::unique_ptr<HttpWorker> _worker;
};

} // namespace network
} // namespace cocos2d
