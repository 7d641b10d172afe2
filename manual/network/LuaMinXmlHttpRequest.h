#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace cocos2d {
namespace network {
class HttpRequest;
class HttpResponse;
} // namespace network
} // namespace cocos2d

// One browser-style HTTP request for scripts ("cc.XMLHttpRequest"): its settings, its response,
// and one Lua handler (ScriptHandlerMgr kind XhrReadyStateChange, 30) told when the response
// is in. Sent once with the engine's HttpClient; the object keeps itself alive from the send
// until its response has been handled. Main thread only.
class LuaMinXmlHttpRequest : public cocos2d::Ref {
public:
    enum ReadyState { UNSENT = 0, OPENED = 1, DONE = 4 };
    enum ResponseType { RESPONSE_STRING = 0, RESPONSE_ARRAY_BUFFER = 1, RESPONSE_JSON = 4 };

    LuaMinXmlHttpRequest();
    ~LuaMinXmlHttpRequest() override;

    // Requests are always asynchronous. An address ending in ".json" asks for a JSON response.
    void open(const std::string& method, const std::string& url);
    // The body goes out only with POST and PUT. Each object sends once: later sends do nothing.
    void send(const std::string* body);
    // The response, when it comes, is dropped without telling the script.
    void abort();

    // A header set twice is sent once with both values joined by ",".
    void setRequestHeader(const std::string& name, const std::string& value);
    // "Name: value\n" for each response header, in name order.
    std::string getAllResponseHeaders() const;
    // Exact, case-sensitive; null when the response had no such header.
    const std::string* getResponseHeader(const std::string& name) const;

    int getResponseType() const { return _responseType; }
    void setResponseType(int type) { _responseType = type; }
    bool getWithCredentials() const { return _withCredentials; }
    void setWithCredentials(bool value) { _withCredentials = value; }
    // Kept for scripts only; the transfer uses the HTTP client's own limits.
    unsigned int getTimeout() const { return _timeout; }
    void setTimeout(unsigned int value) { _timeout = value; }

    int getReadyState() const { return _readyState; }
    int getStatus() const { return _status; }
    const std::string& getStatusText() const { return _statusText; }
    const std::string& getResponseData() const { return _responseData; }
    // The transfer ended with no HTTP answer at all.
    bool hasFailed() const { return _errorFlag; }

private:
    void onResponse(cocos2d::network::HttpResponse* response);
    void takeResponse(cocos2d::network::HttpResponse* response);
    void readHeaderBlock(const std::string& block);
    void readHeaderLine(const std::string& line);
    void readStatusLine(const std::string& line);

    std::string _url;
    std::string _method;
    std::string _responseData;
    int _readyState = UNSENT;
    int _status = 0;
    std::string _statusText;
    int _responseType = RESPONSE_STRING;
    unsigned int _timeout = 0;
    cocos2d::network::HttpRequest* _request; // owned until the send hands it over
    bool _withCredentials = true;
    std::map<std::string, std::string> _responseHeaders;
    std::map<std::string, std::string> _requestHeaders;
    bool _errorFlag = false;
    bool _aborted = false;
};
