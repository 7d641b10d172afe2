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

CURLcode curl_global_init(long flags) {
    static const auto real = CURL_FUNCTION(curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    static const auto real = CURL_FUNCTION(curl_easy_init);
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
    static const auto real = CURL_FUNCTION(curl_easy_cleanup);
    if (real)
        real(handle);
}

void curl_easy_reset(CURL* handle) {
    static const auto real = CURL_FUNCTION(curl_easy_reset);
    if (real)
        real(handle);
}

CURLcode curl_easy_perform(CURL* handle) {
    static const auto real = CURL_FUNCTION(curl_easy_perform);
    return real ? real(handle) : CURLE_FAILED_INIT;
}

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
    static const auto real = CURL_FUNCTION(curl_easy_strerror);
    return real ? real(code) : kNotLoaded;
}

char* curl_easy_escape(CURL* handle, const char* text, int length) {
    static const auto real = CURL_FUNCTION(curl_easy_escape);
    return real ? real(handle, text, length) : nullptr;
}

char* curl_escape(const char* text, int length) {
    static const auto real = CURL_FUNCTION(curl_escape);
    return real ? real(text, length) : nullptr;
}

void curl_free(void* pointer) {
    static const auto real = CURL_FUNCTION(curl_free);
    if (real)
        real(pointer);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    static const auto real = CURL_FUNCTION(curl_slist_append);
    return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    static const auto real = CURL_FUNCTION(curl_slist_free_all);
    if (real)
        real(list);
}

curl_mime* curl_mime_init(CURL* handle) {
    static const auto real = CURL_FUNCTION(curl_mime_init);
    return real ? real(handle) : nullptr;
}

void curl_mime_free(curl_mime* mime) {
    static const auto real = CURL_FUNCTION(curl_mime_free);
    if (real)
        real(mime);
}

curl_mimepart* curl_mime_addpart(curl_mime* mime) {
    static const auto real = CURL_FUNCTION(curl_mime_addpart);
    return real ? real(mime) : nullptr;
}

CURLcode curl_mime_name(curl_mimepart* part, const char* name) {
    static const auto real = CURL_FUNCTION(curl_mime_name);
    return real ? real(part, name) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_type(curl_mimepart* part, const char* type) {
    static const auto real = CURL_FUNCTION(curl_mime_type);
    return real ? real(part, type) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t size) {
    static const auto real = CURL_FUNCTION(curl_mime_data);
    return real ? real(part, data, size) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_filedata(curl_mimepart* part, const char* path) {
    static const auto real = CURL_FUNCTION(curl_mime_filedata);
    return real ? real(part, path) : CURLE_FAILED_INIT;
}

CURLM* curl_multi_init() {
    static const auto real = CURL_FUNCTION(curl_multi_init);
    return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    static const auto real = CURL_FUNCTION(curl_multi_cleanup);
    return real ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    static const auto real = CURL_FUNCTION(curl_multi_add_handle);
    return real ? real(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    static const auto real = CURL_FUNCTION(curl_multi_remove_handle);
    return real ? real(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    static const auto real = CURL_FUNCTION(curl_multi_perform);
    return real ? real(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned count, int timeoutMs, int* ready) {
    static const auto real = CURL_FUNCTION(curl_multi_poll);
    return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
    static const auto real = CURL_FUNCTION(curl_multi_wakeup);
    return real ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    static const auto real = CURL_FUNCTION(curl_multi_info_read);
    return real ? real(multi, left) : nullptr;
}

const char* curl_multi_strerror(CURLMcode code) {
    static const auto real = CURL_FUNCTION(curl_multi_strerror);
    return real ? real(code) : kNotLoaded;
}

CURLSH* curl_share_init() {
    static const auto real = CURL_FUNCTION(curl_share_init);
    return real ? real() : nullptr;
}

CURLSHcode curl_share_cleanup(CURLSH* share) {
    static const auto real = CURL_FUNCTION(curl_share_cleanup);
    return real ? real(share) : CURLSHE_INVALID;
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
