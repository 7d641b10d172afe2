// libcurl, opened on first use (engine/platform/LazyLibrary.h): the program calls it as
// documented, these definitions forward each call. With it come OpenSSL, Kerberos, LDAP, SSH,
// RTMP and some twenty more libraries a start would otherwise load before anything runs; the
// TLS warm-up thread is usually the first caller, so the loading happens off the main thread.

// The option checks of curl.h wrap curl_easy_setopt in a macro; these are its definitions.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "engine/network/OpenSslLibrary.h"
#include "engine/platform/LazyLibrary.h"

#include <cstdarg>

namespace {

// libcurl's global set-up starts OpenSSL, also the one curl_easy_init does when nothing called
// curl_global_init yet: OpenSSL is set up to stay before libcurl is opened, on whichever thread.
cocos2d::LazyLibrary& curlLibrary() {
    cocos2d::network::setUpOpenSsl();
    static cocos2d::LazyLibrary library("libcurl.so.4");
    return library;
}

const char* const kNotLoaded = "libcurl could not be loaded";

} // namespace

#define CURL_FUNCTION(name) CC_LAZY_FUNCTION(curlLibrary(), name)
#define CURL_FORWARD(name, failure, ...) CC_LAZY_FORWARD(curlLibrary(), name, failure, __VA_ARGS__)

CURLcode curl_global_init(long flags) {
    CURL_FORWARD(curl_global_init, CURLE_FAILED_INIT, flags);
}

CURL* curl_easy_init() {
    CURL_FORWARD(curl_easy_init, nullptr);
}

void curl_easy_cleanup(CURL* handle) {
    CURL_FORWARD(curl_easy_cleanup, void(), handle);
}

void curl_easy_reset(CURL* handle) {
    CURL_FORWARD(curl_easy_reset, void(), handle);
}

CURLcode curl_easy_perform(CURL* handle) {
    CURL_FORWARD(curl_easy_perform, CURLE_FAILED_INIT, handle);
}

// libcurl's own declarations end the named parameters with an enum, which clang flags at
// va_start (the enum is passed as the int it promotes to, which is what va_start expects).
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The one value after the option is a long, a pointer (objects, strings, lists, callbacks) or a
// curl_off_t, by the option's number range, as libcurl itself reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    static const auto real = CURL_FUNCTION(curl_easy_setopt);
    if (!real)
        return CURLE_FAILED_INIT;
    va_list value;
    va_start(value, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(handle, option, va_arg(value, long));
    else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB)
        result = real(handle, option, va_arg(value, curl_off_t));
    else
        result = real(handle, option, va_arg(value, void*));
    va_end(value);
    return result;
}

CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    static const auto real = CURL_FUNCTION(curl_easy_getinfo);
    if (!real)
        return CURLE_FAILED_INIT;
    va_list value;
    va_start(value, info);
    const CURLcode result = real(handle, info, va_arg(value, void*));
    va_end(value);
    return result;
}

const char* curl_easy_strerror(CURLcode code) {
    CURL_FORWARD(curl_easy_strerror, kNotLoaded, code);
}

char* curl_easy_escape(CURL* handle, const char* text, int length) {
    CURL_FORWARD(curl_easy_escape, nullptr, handle, text, length);
}

char* curl_escape(const char* text, int length) {
    CURL_FORWARD(curl_escape, nullptr, text, length);
}

void curl_free(void* pointer) {
    CURL_FORWARD(curl_free, void(), pointer);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    CURL_FORWARD(curl_slist_append, nullptr, list, text);
}

void curl_slist_free_all(curl_slist* list) {
    CURL_FORWARD(curl_slist_free_all, void(), list);
}

curl_mime* curl_mime_init(CURL* handle) {
    CURL_FORWARD(curl_mime_init, nullptr, handle);
}

void curl_mime_free(curl_mime* mime) {
    CURL_FORWARD(curl_mime_free, void(), mime);
}

curl_mimepart* curl_mime_addpart(curl_mime* mime) {
    CURL_FORWARD(curl_mime_addpart, nullptr, mime);
}

CURLcode curl_mime_name(curl_mimepart* part, const char* name) {
    CURL_FORWARD(curl_mime_name, CURLE_FAILED_INIT, part, name);
}

CURLcode curl_mime_type(curl_mimepart* part, const char* type) {
    CURL_FORWARD(curl_mime_type, CURLE_FAILED_INIT, part, type);
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t size) {
    CURL_FORWARD(curl_mime_data, CURLE_FAILED_INIT, part, data, size);
}

CURLcode curl_mime_filedata(curl_mimepart* part, const char* path) {
    CURL_FORWARD(curl_mime_filedata, CURLE_FAILED_INIT, part, path);
}

CURLM* curl_multi_init() {
    CURL_FORWARD(curl_multi_init, nullptr);
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    CURL_FORWARD(curl_multi_cleanup, CURLM_BAD_HANDLE, multi);
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    CURL_FORWARD(curl_multi_add_handle, CURLM_BAD_HANDLE, multi, handle);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    CURL_FORWARD(curl_multi_remove_handle, CURLM_BAD_HANDLE, multi, handle);
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    CURL_FORWARD(curl_multi_perform, CURLM_BAD_HANDLE, multi, running);
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned count, int timeoutMs, int* ready) {
    CURL_FORWARD(curl_multi_poll, CURLM_BAD_HANDLE, multi, extra, count, timeoutMs, ready);
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
    CURL_FORWARD(curl_multi_wakeup, CURLM_BAD_HANDLE, multi);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    CURL_FORWARD(curl_multi_info_read, nullptr, multi, left);
}

const char* curl_multi_strerror(CURLMcode code) {
    CURL_FORWARD(curl_multi_strerror, kNotLoaded, code);
}

CURLSH* curl_share_init() {
    CURL_FORWARD(curl_share_init, nullptr);
}

CURLSHcode curl_share_cleanup(CURLSH* share) {
    CURL_FORWARD(curl_share_cleanup, CURLSHE_INVALID, share);
}

// What to share and not to share are enumerations (read as int); the lock functions and their
// data are pointers.
CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...) {
    static const auto real = CURL_FUNCTION(curl_share_setopt);
    if (!real)
        return CURLSHE_INVALID;
    va_list value;
    va_start(value, option);
    CURLSHcode result;
    if (option == CURLSHOPT_SHARE || option == CURLSHOPT_UNSHARE)
        result = real(share, option, va_arg(value, int));
    else
        result = real(share, option, va_arg(value, void*));
    va_end(value);
    return result;
}
