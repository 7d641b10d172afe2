/*
 * Reads a finished request's results on the main thread. Each reader except
 * getResponseHeadersString gives 0, null or empty text unless the state is completed. finishWork
 * sets that state only after the worker has written every result.
 */
#include "player/runtime/HTTPRequest.h"

#include "engine/base/Macros.h"

#include <cstdio>
#include <cstring>

namespace cocos2d {
namespace extra {

bool HTTPRequest::isCompleted(const char* failure) {
    const bool completed = _state == kStateCompleted;
    CCASSERT(completed, failure);
    return completed;
}

int HTTPRequest::getResponseStatusCode() {
    return isCompleted("Request not completed") ? static_cast<int>(_responseCode) : 0;
}

int HTTPRequest::getResponseDataLength() {
    // The body is capped at 64 MiB (67,108,864 bytes), so its size fits an int.
    return isCompleted("Request not completed") ? static_cast<int>(_body.size()) : 0;
}

std::vector<std::string> HTTPRequest::getResponseHeaders() {
    if (!isCompleted("HTTPRequest::getResponseHeaders() - request not completed"))
        return std::vector<std::string>();
    // Locked the same way as the worker's header callback, which shares the vector.
    std::lock_guard<std::mutex> lock(_responseHeadersMutex);
    return _responseHeaders;
}

std::string HTTPRequest::getResponseHeadersString() {
    // There is no completion check here: the mutex lets the headers be read while the worker still
    // appends them.
    std::lock_guard<std::mutex> lock(_responseHeadersMutex);
    std::string joined;
    for (const std::string& line : _responseHeaders)
        joined += line;
    return joined;
}

std::string HTTPRequest::getResponseString() {
    return isCompleted("HTTPRequest::getResponseString() - request not completed") ? _body : std::string();
}

unsigned char* HTTPRequest::getResponseData() {
    if (!isCompleted("HTTPRequest::getResponseData() - request not completed"))
        return nullptr;
    // One extra byte holds a terminating zero so the copy reads as C text; the length getter
    // excludes it.
    unsigned char* copy = new unsigned char[_body.size() + 1];
    std::memcpy(copy, _body.data(), _body.size());
    copy[_body.size()] = 0;
    return copy;
}

size_t HTTPRequest::saveResponseData(const char* filename) {
    if (!isCompleted("HTTPRequest::saveResponseData() - request not completed") || !filename)
        return 0;
    FILE* file = std::fopen(filename, "wb");
    CCASSERT(file, "HTTPRequest::saveResponseData() - open file failure");
    if (!file)
        return 0;
    const size_t written = std::fwrite(_body.data(), 1, _body.size(), file);
    // A failed close reports 0 even when fwrite counted every byte.
    return std::fclose(file) == 0 ? written : 0;
}

std::string HTTPRequest::getResponseCookies() {
    return isCompleted("HTTPRequest::getResponseCookies() - request not completed") ? _responseCookies : std::string();
}

} // namespace extra
} // namespace cocos2d
