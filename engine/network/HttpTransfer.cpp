#include "engine/network/HttpTransfer.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace cocos2d {
namespace network {

namespace {

const long kMaxRedirects = 10;

bool startsWith(const char* data, size_t size, const char* prefix) {
    size_t n = std::strlen(prefix);
    return size >= n && std::memcmp(data, prefix, n) == 0;
}

bool holdsLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

} // namespace

HttpTransfer::HttpTransfer(HttpTask task, CURLSH* cookieShare) : _task(std::move(task)) {
    _result.id = _task.id;
    _result.charge = ByteCharge(_task.budget);
    if (!configure(cookieShare) && _curl) {
        curl_easy_cleanup(_curl);
        _curl = nullptr;
    }
}

HttpTransfer::~HttpTransfer() {
    if (_curl)
        curl_easy_cleanup(_curl);
    curl_slist_free_all(_headerList);
}

void HttpTransfer::fail(const std::string& why) {
    _result.succeed = false;
    _result.error = why;
}

void HttpTransfer::refuse(const std::string& why) {
    fail(why);
    _result.completed = false;
    _result.responseCode = 0;
    std::vector<char>().swap(_result.body);
    std::vector<char>().swap(_result.header);
    _result.charge.giveBack();
    log("HttpClient: %s - request failed", why.c_str());
}

bool HttpTransfer::configure(CURLSH* cookieShare) {
    _curl = curl_easy_init();
    if (!_curl) {
        fail("libcurl could not create a transfer");
        return false;
    }
    bool ok = setOption(CURLOPT_PRIVATE, this) && setOption(CURLOPT_ERRORBUFFER, _errorBuffer) &&
              setOption(CURLOPT_URL, _task.url.c_str()) && setOption(CURLOPT_PROTOCOLS_STR, "http,https") &&
              setOption(CURLOPT_REDIR_PROTOCOLS_STR, "http,https") && setOption(CURLOPT_FOLLOWLOCATION, 1L) &&
              setOption(CURLOPT_MAXREDIRS, kMaxRedirects) && setOption(CURLOPT_NOSIGNAL, 1L) &&
              setOption(CURLOPT_CONNECTTIMEOUT, _task.connectTimeout) &&
              setOption(CURLOPT_TIMEOUT, _task.readTimeout) &&
              setOption(CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody) && setOption(CURLOPT_WRITEDATA, this) &&
              setOption(CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader) && setOption(CURLOPT_HEADERDATA, this) &&
              // A declared length beyond the bound fails before the body comes.
              setOption(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_task.maxBody));
    return ok && configureTls() && configureHeaders() && configureCookies(cookieShare) && configureMethod();
}

// Verification is never relaxed; only the trusted roots can be chosen.
bool HttpTransfer::configureTls() {
    return setOption(CURLOPT_SSL_VERIFYPEER, 1L) && setOption(CURLOPT_SSL_VERIFYHOST, 2L) &&
           (_task.caFile.empty() || setOption(CURLOPT_CAINFO, _task.caFile.c_str()));
}

bool HttpTransfer::configureHeaders() {
    for (const std::string& line : _task.headers) {
        // A line break would let one header smuggle in others, or a second request.
        if (holdsLineBreak(line)) {
            fail("request header holds a line break");
            return false;
        }
        _headerList = curl_slist_append(_headerList, line.c_str());
    }
    return !_headerList || setOption(CURLOPT_HTTPHEADER, _headerList);
}

bool HttpTransfer::configureCookies(CURLSH* cookieShare) {
    if (!_task.cookies)
        return true;
    const std::string& file = _task.cookieFile;
    return (!cookieShare || setOption(CURLOPT_SHARE, cookieShare)) && setOption(CURLOPT_COOKIEFILE, file.c_str()) &&
           (file.empty() || setOption(CURLOPT_COOKIEJAR, file.c_str()));
}

bool HttpTransfer::configureMethod() {
    const char* body = _task.body.empty() ? "" : _task.body.data();
    curl_off_t bodySize = static_cast<curl_off_t>(_task.body.size());
    switch (_task.type) {
    case HttpRequest::Type::GET:
        return setOption(CURLOPT_HTTPGET, 1L);
    case HttpRequest::Type::POST:
        return setOption(CURLOPT_POST, 1L) && setOption(CURLOPT_POSTFIELDSIZE_LARGE, bodySize) &&
               setOption(CURLOPT_COPYPOSTFIELDS, body);
    case HttpRequest::Type::PUT:
        return setOption(CURLOPT_CUSTOMREQUEST, "PUT") && setOption(CURLOPT_POSTFIELDSIZE_LARGE, bodySize) &&
               setOption(CURLOPT_COPYPOSTFIELDS, body);
    case HttpRequest::Type::DELETE:
        return setOption(CURLOPT_CUSTOMREQUEST, "DELETE");
    case HttpRequest::Type::UNKNOWN:
        break;
    }
    fail("unknown request type");
    return false;
}

void HttpTransfer::finish(CURLcode code) {
    long status = 0;
    curl_easy_getinfo(_curl, CURLINFO_RESPONSE_CODE, &status);
    _result.responseCode = status;
    _result.completed = code == CURLE_OK;
    _result.succeed = code == CURLE_OK && status >= 200 && status < 300;
    if (_headerTooLong) {
        refuse("response headers larger than " + std::to_string(_task.maxHeader) + " bytes");
    } else if (_bodyTooLong || code == CURLE_FILESIZE_EXCEEDED) {
        refuse("response larger than " + std::to_string(_task.maxBody) + " bytes");
    } else if (_overBudget) {
        refuse("responses in flight larger than " + std::to_string(_task.budget->limit()) + " bytes");
    } else if (code == CURLE_SSL_CACERT_BADFILE) {
        // Verification never falls back to other roots: say plainly why nothing could connect.
        _result.error = "CA bundle \"" + _task.caFile + "\" cannot be read";
        log("HttpClient: %s - request failed", _result.error.c_str());
    } else if (code != CURLE_OK) {
        _result.error = _errorBuffer[0] ? _errorBuffer : curl_easy_strerror(code);
    } else if (!_result.succeed) {
        _result.error = "HTTP status " + std::to_string(status);
    }
}

// The budget pays for what is allocated, so the growth is chosen here: a body of a declared
// length gets exactly that room at once; otherwise room grows by an eighth at a time (doubling
// would leave up to half of it unused, and paid for), never past the bound the bytes are already
// checked against.
bool HttpTransfer::keep(std::vector<char>& into, const char* data, size_t length, size_t bound, size_t expected) {
    const size_t needed = into.size() + length;
    if (needed > into.capacity()) {
        const size_t stepped = std::max(needed, std::min(bound, into.capacity() + into.capacity() / 8));
        const size_t grown = expected >= needed && expected <= bound ? expected : stepped;
        if (!_result.charge.take(grown - into.capacity())) {
            _overBudget = true;
            return false;
        }
        into.reserve(grown);
    }
    into.insert(into.end(), data, data + length);
    return true;
}

size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    std::vector<char>& body = transfer->_result.body;
    const size_t length = size * count;
    // A body beyond its bound ends the transfer (libcurl reports a write error) before it is kept.
    if (length > transfer->_task.maxBody - body.size()) {
        transfer->_bodyTooLong = true;
        return 0;
    }
    curl_off_t declared = -1;
    if (body.empty() && curl_easy_getinfo(transfer->_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) != CURLE_OK)
        declared = -1;
    const size_t expected = declared > 0 ? size_t(declared) : 0;
    return transfer->keep(body, data, length, transfer->_task.maxBody, expected) ? length : 0;
}

// libcurl reports the headers of every response it reads (redirects, 100 Continue); a new
// status line starts over, so only the final response's block is kept. The bound counts them
// all: a peer answering with endless interim responses is stopped as one with endless headers.
size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    std::vector<char>& header = transfer->_result.header;
    const size_t length = size * count;
    if (length > transfer->_task.maxHeader - transfer->_headerBytes) {
        transfer->_headerTooLong = true;
        return 0;
    }
    transfer->_headerBytes += length;
    if (startsWith(data, length, "HTTP/"))
        header.clear();
    return transfer->keep(header, data, length, transfer->_task.maxHeader, 0) ? length : 0;
}

} // namespace network
} // namespace cocos2d
