/*
 * Implements a script-facing XMLHttpRequest on the engine's HttpClient. open records the method
 * and address and configures the pending HttpRequest. send attaches the body and headers, hands
 * the request to the client, and retains this object so the response callback can still reach it.
 * onResponse fills the status, headers and body through takeResponse unless abort came first, then
 * releases that reference. The response header text is split into lines; a line with a colon
 * becomes a map entry, and one without is read as a status line.
 */
#include "manual/network/LuaMinXmlHttpRequest.h"

#include <algorithm>
#include <vector>

#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "lua-host/handlers/ScriptHandlerKind.h"
#include "manual/HandlerEvent.h"

using cocos2d::network::HttpClient;
using cocos2d::network::HttpRequest;
using cocos2d::network::HttpResponse;

namespace {

struct MethodType {
    const char* method;
    HttpRequest::Type type;
};

// Compared exactly: other spellings ("Post", "patch") give the unknown type, which the HTTP
// client refuses.
const MethodType kMethodTypes[] = {
    {"post", HttpRequest::Type::POST},     {"POST", HttpRequest::Type::POST},     {"get", HttpRequest::Type::GET},
    {"GET", HttpRequest::Type::GET},       {"put", HttpRequest::Type::PUT},       {"PUT", HttpRequest::Type::PUT},
    {"delete", HttpRequest::Type::DELETE}, {"DELETE", HttpRequest::Type::DELETE},
};

HttpRequest::Type request_type_for(const std::string& method) {
    for (const MethodType& entry : kMethodTypes) {
        if (method == entry.method)
            return entry.type;
    }
    return HttpRequest::Type::UNKNOWN;
}

bool sends_body(const std::string& method) {
    return method == "post" || method == "POST" || method == "put" || method == "PUT";
}

// Example: "data.json" with suffix ".json" compares its last five characters and matches; a text
// shorter than the suffix never matches.
bool ends_with(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string without_trailing_cr(std::string text) {
    while (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

// The blanks after the colon and the carriage return ending the line belong to the syntax,
// not to the value.
std::string header_value(const std::string& afterColon) {
    // Example: a value of "  text/html \r" becomes "text/html"; a value of only blanks becomes the
    // empty string.
    const size_t start = afterColon.find_first_not_of(" \t");
    if (start == std::string::npos)
        return std::string();
    std::string value = without_trailing_cr(afterColon.substr(start));
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    return value;
}

struct Word {
    size_t start;
    size_t end; // one past the last character
    std::string of(const std::string& text) const { return text.substr(start, end - start); }
};

std::vector<Word> blank_separated_words(const std::string& text) {
    std::vector<Word> words;
    size_t start = text.find_first_not_of(' ');
    while (start != std::string::npos) {
        // The last word has no blank after it, so the npos from find is clamped to the text's end.
        // Example: "HTTP/1.1 200 OK" gives the words 0-8, 9-12 and 13-15.
        const size_t end = std::min(text.find(' ', start), text.size());
        words.push_back({start, end});
        start = text.find_first_not_of(' ', end);
    }
    return words;
}

} // namespace

LuaMinXmlHttpRequest::LuaMinXmlHttpRequest() : _request(new HttpRequest()) {}

LuaMinXmlHttpRequest::~LuaMinXmlHttpRequest() {
    _responseHeaders.clear();
    _requestHeaders.clear();
    // _request is null once sent, so only a request that never went out is released here.
    if (_request)
        _request->release();
}

void LuaMinXmlHttpRequest::open(const std::string& method, const std::string& url) {
    _url = url;
    _method = method;
    _readyState = OPENED;
    // The length must be greater than five, so a bare ".json" does not count; nothing here sets
    // the type back to string.
    if (url.size() > 5 && ends_with(url, ".json"))
        _responseType = RESPONSE_JSON;
    if (_request) {
        _request->setRequestType(request_type_for(method));
        _request->setUrl(url);
    }
    _status = 0;
    _aborted = false;
}

void LuaMinXmlHttpRequest::send(const std::string* body) {
    _responseHeaders.clear();
    _errorFlag = false;
    if (!_request)
        return;
    if (body && !body->empty() && sends_body(_method))
        _request->setRequestData(body->data(), body->size());
    std::vector<std::string> lines;
    for (const auto& header : _requestHeaders)
        lines.push_back(header.first + ": " + header.second);
    if (!lines.empty())
        _request->setHeaders(lines);
    // The callback keeps only this; the retain below keeps that pointer valid until onResponse
    // runs.
    _request->setResponseCallback([this](HttpClient*, HttpResponse* response) { onResponse(response); });
    HttpClient::getInstance()->sendImmediate(_request);
    // The request is handed over: _request becomes null, so a second send returns at the check
    // above.
    _request->release();
    _request = nullptr;
    retain(); // until the response has been handled
}

void LuaMinXmlHttpRequest::abort() {
    _readyState = UNSENT;
    _aborted = true;
}

void LuaMinXmlHttpRequest::setRequestHeader(const std::string& name, const std::string& value) {
    // Example: Accept set to "a" and then to "b" is sent as "Accept: a,b".
    auto found = _requestHeaders.find(name);
    if (found == _requestHeaders.end())
        _requestHeaders.emplace(name, value);
    else
        found->second += "," + value;
}

std::string LuaMinXmlHttpRequest::getAllResponseHeaders() const {
    std::string all;
    for (const auto& header : _responseHeaders)
        all += header.first + ": " + header.second + "\n";
    return all;
}

const std::string* LuaMinXmlHttpRequest::getResponseHeader(const std::string& name) const {
    auto found = _responseHeaders.find(name);
    return found == _responseHeaders.end() ? nullptr : &found->second;
}

void LuaMinXmlHttpRequest::onResponse(HttpResponse* response) {
    if (!_aborted)
        takeResponse(response);
    // The release comes last because takeResponse runs the script handler, which must still find
    // this object alive.
    release(); // the reference that send took; this may be the last one
}

// Only status 200 completes the request (ready state 4): start-up scripts rely on that rule.
void LuaMinXmlHttpRequest::takeResponse(HttpResponse* response) {
    // An incomplete transfer with a nonzero code changes no state, but the handler below still
    // fires.
    if (!response->isTransferComplete()) {
        if (response->getResponseCode() == 0) {
            _errorFlag = true;
            _status = 0;
            _statusText.clear();
        }
    } else {
        const std::vector<char>& header = *response->getResponseHeader();
        readHeaderBlock(std::string(header.begin(), header.end()));
        // Headers are read for any completed response; codes other than 200 set status 0 and leave
        // the ready state at OPENED.
        if (response->getResponseCode() == 200) {
            _status = 200;
            _readyState = DONE;
            const std::vector<char>& data = *response->getResponseData();
            _responseData.assign(data.begin(), data.end());
        } else {
            _status = 0;
        }
    }
    // Fires for every response that was not aborted, whether it succeeded or not; scripts tell the
    // cases apart by ready state and status.
    send_handler_event(static_cast<cocos2d::Ref*>(this), cocos2d::ScriptHandlerKind::XhrReadyStateChange);
}

void LuaMinXmlHttpRequest::readHeaderBlock(const std::string& block) {
    size_t start = 0;
    // A final line without a newline is still read; a block ending in a newline stops at its end
    // without an extra empty line.
    while (start < block.size()) {
        const size_t end = block.find('\n', start);
        readHeaderLine(block.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

// "Name: value" lines fill the header map (a repeated name keeps its last value); the status
// line gives the status text.
void LuaMinXmlHttpRequest::readHeaderLine(const std::string& line) {
    // The first colon splits the line, so "Host: a:80" gives Host with the value a:80. Blank lines
    // also reach readStatusLine, which finds no HTTP word in them and changes nothing.
    const size_t colon = line.find(':');
    if (colon != std::string::npos)
        _responseHeaders[line.substr(0, colon)] = header_value(line.substr(colon + 1));
    else
        readStatusLine(line);
}

// After the word naming the protocol ("HTTP/1.1"): the next word, a blank, and the rest of the
// line ("200 OK").
void LuaMinXmlHttpRequest::readStatusLine(const std::string& line) {
    const std::vector<Word> words = blank_separated_words(line);
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].of(line).find("HTTP") == std::string::npos)
            continue;
        const bool hasCode = i + 1 < words.size();
        const std::string code = hasCode ? words[i + 1].of(line) : std::string();
        // Example: in "HTTP/1.1 404 Not Found" the code word ends at 12, so the rest starts at 13
        // and the text is "404 Not Found". "HTTP/1.1 200" has an empty rest and gives "200 ".
        const size_t restStart = hasCode ? words[i + 1].end + 1 : line.size();
        const std::string rest = restStart < line.size() ? line.substr(restStart) : std::string();
        _statusText = without_trailing_cr(code) + " " + without_trailing_cr(rest);
        return;
    }
}
