/*
 * Does the transfer on the worker thread: work() builds the POST body and header list, runs
 * libcurl, gathers the status and cookies, frees the handle and form, and ends in finishWork. The
 * static callbacks get the request as their user pointer and fill the body, header lines and
 * progress counters as data arrives.
 */
#include "player/runtime/HTTPRequest.h"

#include <curl/curl.h>

#include <memory>

namespace cocos2d {
namespace extra {

namespace {

// Percent-encodes text with libcurl; the result is freed by curl_free, and a failed escape gives
// empty text.
std::string escaped(CURL* curl, const std::string& text) {
    std::unique_ptr<char, decltype(&curl_free)> escapedText(
        curl_easy_escape(curl, text.c_str(), static_cast<int>(text.size())), &curl_free);
    return escapedText ? escapedText.get() : std::string();
}

} // namespace

// Worker thread: the transfer itself. Only this thread touches the handle and the response
// fields until the state leaves "in progress".
void HTTPRequest::work() {
    if (!_postFields.empty()) {
        std::string body;
        for (const auto& field : _postFields)
            body += escaped(_curl, field.first) + "=" + escaped(_curl, field.second) + "&";
        curl_easy_setopt(_curl, CURLOPT_POST, 1L);
        curl_easy_setopt(_curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    curl_slist* headers = nullptr;
    for (const std::string& line : _headers)
        headers = curl_slist_append(headers, line.c_str());
    curl_easy_setopt(_curl, CURLOPT_HTTPHEADER, headers);
    if (_form)
        curl_easy_setopt(_curl, CURLOPT_MIMEPOST, _form);

    const CURLcode code = curl_easy_perform(_curl);
    // The status stays 0 when no response arrived.
    curl_easy_getinfo(_curl, CURLINFO_RESPONSE_CODE, &_responseCode);
    curl_slist* cookies = nullptr;
    if (curl_easy_getinfo(_curl, CURLINFO_COOKIELIST, &cookies) == CURLE_OK) {
        for (curl_slist* cookie = cookies; cookie; cookie = cookie->next)
            _responseCookies += std::string(cookie->data) + "\n";
        curl_slist_free_all(cookies);
    }
    // The handle is freed here and set to null, so the destructor's releaseConnection skips it.
    curl_easy_cleanup(_curl);
    _curl = nullptr;
    curl_slist_free_all(headers);
    if (_form) {
        curl_mime_free(_form);
        _form = nullptr;
    }
    finishWork(code);
}

// The worker's last act: the results are in place before the state says so. A cancelled
// request stays cancelled.
void HTTPRequest::finishWork(int code) {
    _errorCode = code;
    _errorMessage = code == CURLE_OK ? std::string() : curl_easy_strerror(static_cast<CURLcode>(code));
    _workerState = kWorkerFinished;
    int expected = kStateInProgress;
    _state.compare_exchange_strong(expected, code == CURLE_OK ? kStateCompleted : kStateFailed);
}

// Appends one piece; the buffer grows to fit it, up to the body limit.
size_t HTTPRequest::onBody(char* data, size_t size, size_t count, void* self) {
    HTTPRequest* request = static_cast<HTTPRequest*>(self);
    const size_t length = size * count;
    // Returning fewer bytes than given makes libcurl stop with a write error, so the request ends
    // failed. For example, 67,000,000 bytes held plus a 200,000-byte piece exceeds 67,108,864.
    if (request->_body.size() + length > kMaxBodySize)
        return 0;
    request->_body.append(data, length);
    return length;
}

size_t HTTPRequest::onHeader(char* data, size_t size, size_t count, void* self) {
    HTTPRequest* request = static_cast<HTTPRequest*>(self);
    std::lock_guard<std::mutex> lock(request->_responseHeadersMutex);
    request->_responseHeaders.emplace_back(data, size * count);
    return size * count;
}

int HTTPRequest::onProgress(void* self, long long downloadTotal, long long downloaded, long long uploadTotal,
                            long long uploaded) {
    HTTPRequest* request = static_cast<HTTPRequest*>(self);
    request->_progress[0] = downloadTotal;
    request->_progress[1] = downloaded;
    request->_progress[2] = uploadTotal;
    request->_progress[3] = uploaded;
    // A non-zero return aborts the transfer, and finishWork then leaves the cancelled state as it
    // is.
    return request->_state == kStateCancelled ? 1 : 0;
}

} // namespace extra
} // namespace cocos2d
