#pragma once

#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"

#include <string>
#include <vector>

namespace cocos2d {
namespace network {

// The outcome of one request, filled by the client on the main thread just before the
// request's callback runs. It keeps its request alive for as long as it lives.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : _request(request) {
        if (_request)
            _request->retain();
    }
    ~HttpResponse() override {
        if (_request)
            _request->release();
    }
    HttpResponse(const HttpResponse&) = delete;
    HttpResponse& operator=(const HttpResponse&) = delete;

    HttpRequest* getHttpRequest() const { return _request; }

    // True when the transfer completed with a 2xx status.
    bool isSucceed() const { return _succeed; }
    void setSucceed(bool value) { _succeed = value; }

    // True when a whole response arrived, whatever its status (false: no answer, a cut body,
    // a timeout).
    bool isTransferComplete() const { return _transferComplete; }
    void setTransferComplete(bool value) { _transferComplete = value; }

    // The body of the final response (after redirects), also for error statuses.
    std::vector<char>* getResponseData() { return &_responseData; }
    void setResponseData(std::vector<char>* data) { _responseData = *data; }

    // The raw header block of the final response: status line, header lines, blank line.
    std::vector<char>* getResponseHeader() { return &_responseHeader; }
    void setResponseHeader(std::vector<char>* data) { _responseHeader = *data; }

    // The HTTP status, 0 when no response arrived.
    long getResponseCode() const { return _responseCode; }
    void setResponseCode(long value) { _responseCode = value; }

    // Why the request failed; empty when it succeeded.
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }
    void setErrorBuffer(const char* value) { _errorBuffer = value ? value : ""; }

    void setResponseDataString(const char* ptr, size_t length) { _responseDataString.assign(ptr, length); }
    const char* getResponseDataString() const { return _responseDataString.c_str(); }

private:
    HttpRequest* _request;
    bool _succeed = false;
    bool _transferComplete = false;
    std::vector<char> _responseData;
    std::vector<char> _responseHeader;
    long _responseCode = 0;
    std::string _errorBuffer;
    std::string _responseDataString;
};

} // namespace network
} // namespace cocos2d
