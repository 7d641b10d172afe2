#pragma once

#include "engine/base/Ref.h"

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
namespace network {

class HttpClient;
class HttpResponse;

typedef std::function<void(HttpClient* client, HttpResponse* response)> ccHttpRequestCallback;

// One HTTP request: what to send and whom to tell. The client keeps it retained while the
// transfer runs and hands it back inside the response on the main thread.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };

    HttpRequest() = default;

    void setRequestType(Type type) { _requestType = type; }
    Type getRequestType() const { return _requestType; }

    void setUrl(const std::string& url) { _url = url; }
    const char* getUrl() const { return _url.c_str(); }

    // The body, sent for POST and PUT only.
    void setRequestData(const char* buffer, size_t len) { _requestData.assign(buffer, buffer + len); }
    char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
    ssize_t getRequestDataSize() const { return static_cast<ssize_t>(_requestData.size()); }

    void setTag(const std::string& tag) { _tag = tag; }
    const char* getTag() const { return _tag.c_str(); }

    // Opaque to the client; the caller owns what it points to.
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

    void setResponseCallback(const ccHttpRequestCallback& callback) { _callback = callback; }
    const ccHttpRequestCallback& getCallback() const { return _callback; }

    // Each entry is one complete header line, "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    std::vector<std::string> getHeaders() const { return _headers; }

    // The most body bytes the response may bring; a longer one fails the request as soon as it
    // is known to be longer. 0: the client's default, HttpClient::kDefaultMaxResponseSize.
    void setMaxResponseSize(size_t bytes) { _maxResponseSize = bytes; }
    size_t getMaxResponseSize() const { return _maxResponseSize; }

private:
    Type _requestType = Type::UNKNOWN;
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    void* _userData = nullptr;
    ccHttpRequestCallback _callback;
    std::vector<std::string> _headers;
    size_t _maxResponseSize = 0;
};

} // namespace network
} // namespace cocos2d
