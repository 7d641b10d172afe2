// libcurl, opened on first use. libcurl brings some thirty libraries with it (Kerberos, LDAP,
// SSH, RTMP, GnuTLS, ...), and loading them was the largest part of a start; so the program is
// not linked with it. Instead the libcurl functions the program calls are defined here: the first
// call of any of them opens libcurl (the TLS warm-up does that on its own thread at start-up),
// and each forwards to libcurl's own. Where libcurl cannot be opened, every function fails the
// way libcurl fails when it cannot start (no handle, CURLE_FAILED_INIT, ...), which is logged once.
//
// A libcurl function the program starts to call is one more row in the table below; the linker
// names any that is missing.

#include "engine/base/Log.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

const char* const kLibraryName = "libcurl.so.4";
const char* const kUnavailable = "libcurl is not available";

// Each row: result type, name, parameters, arguments, the result when libcurl is missing.
// The functions with a variable argument list are forwarded by hand below.
#define ZANT_CURL_FUNCTIONS(X)                                                                              \
    X(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)                                  \
    X(CURL*, curl_easy_init, (void), (), nullptr)                                                            \
    X(CURLcode, curl_easy_perform, (CURL * curl), (curl), CURLE_FAILED_INIT)                                 \
    X(void, curl_easy_cleanup, (CURL * curl), (curl), void())                                                      \
    X(const char*, curl_easy_strerror, (CURLcode code), (code), kUnavailable)                                \
    X(char*, curl_escape, (const char* text, int length), (text, length), nullptr)                          \
    X(void, curl_free, (void* pointer), (pointer), void())                                                         \
    X(curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text), nullptr)          \
    X(void, curl_slist_free_all, (curl_slist * list), (list), void())                                              \
    X(CURLM*, curl_multi_init, (void), (), nullptr)                                                          \
    X(CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL * curl), (multi, curl), CURLM_INTERNAL_ERROR)  \
    X(CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL * curl), (multi, curl), CURLM_INTERNAL_ERROR) \
    X(CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running), CURLM_INTERNAL_ERROR)  \
    X(CURLMcode, curl_multi_poll,                                                                           \
      (CURLM * multi, curl_waitfd * extra, unsigned int count, int timeout, int* events),                    \
      (multi, extra, count, timeout, events), CURLM_INTERNAL_ERROR)                                          \
    X(CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi), CURLM_INTERNAL_ERROR)                          \
    X(CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left), nullptr)                    \
    X(CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_INTERNAL_ERROR)                         \
    X(const char*, curl_multi_strerror, (CURLMcode code), (code), kUnavailable)                              \
    X(CURLSH*, curl_share_init, (void), (), nullptr)                                                         \
    X(CURLSHcode, curl_share_cleanup, (CURLSH * share), (share), CURLSHE_NOT_BUILT_IN)

// libcurl's own functions; the three with a variable argument list take one value after the
// option, always passed in one machine word (a long, a curl_off_t or a pointer).
struct CurlFunctions {
#define ZANT_CURL_POINTER(result, name, parameters, arguments, missing) result(*name) parameters = nullptr;
    ZANT_CURL_FUNCTIONS(ZANT_CURL_POINTER)
#undef ZANT_CURL_POINTER
    CURLcode (*curl_easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*curl_easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    CURLSHcode (*curl_share_setopt)(CURLSH*, CURLSHoption, ...) = nullptr;
};

template <class Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Null when libcurl or one of its functions is missing.
const CurlFunctions* openLibrary() {
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        cocos2d::log("%s can not be opened (%s): no network", kLibraryName, dlerror());
        return nullptr;
    }
    static CurlFunctions functions;
    bool complete = find(library, "curl_easy_setopt", functions.curl_easy_setopt) &&
                    find(library, "curl_easy_getinfo", functions.curl_easy_getinfo) &&
                    find(library, "curl_share_setopt", functions.curl_share_setopt);
#define ZANT_CURL_FIND(result, name, parameters, arguments, missing) complete = complete && find(library, #name, functions.name);
    ZANT_CURL_FUNCTIONS(ZANT_CURL_FIND)
#undef ZANT_CURL_FIND
    if (!complete) {
        cocos2d::log("%s lacks a function the program calls (%s): no network", kLibraryName, dlerror());
        return nullptr;
    }
    return &functions;
}

const CurlFunctions* library() {
    static std::once_flag opened;
    static const CurlFunctions* functions = nullptr;
    std::call_once(opened, [] { functions = openLibrary(); });
    return functions;
}

// Forwards a call with a variable argument list: its one value after the option.
template <class Result, class Handle, class Option>
Result forwardValue(Result (*CurlFunctions::*function)(Handle, Option, ...), Result missing, Handle handle,
                    Option option, va_list values) {
    void* value = va_arg(values, void*);
    const CurlFunctions* functions = library();
    return functions ? (functions->*function)(handle, option, value) : missing;
}

} // namespace

extern "C" {

#define ZANT_CURL_FORWARD(result, name, parameters, arguments, missing) \
    result name parameters {                                              \
        const CurlFunctions* functions = library();                       \
        return functions ? functions->name arguments : missing;          \
    }
ZANT_CURL_FUNCTIONS(ZANT_CURL_FORWARD)
#undef ZANT_CURL_FORWARD

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    va_list values;
    va_start(values, option);
    const CURLcode code = forwardValue(&CurlFunctions::curl_easy_setopt, CURLE_FAILED_INIT, curl, option, values);
    va_end(values);
    return code;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    va_list values;
    va_start(values, info);
    const CURLcode code = forwardValue(&CurlFunctions::curl_easy_getinfo, CURLE_FAILED_INIT, curl, info, values);
    va_end(values);
    return code;
}

CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...) {
    va_list values;
    va_start(values, option);
    const CURLSHcode code =
        forwardValue(&CurlFunctions::curl_share_setopt, CURLSHE_NOT_BUILT_IN, share, option, values);
    va_end(values);
    return code;
}

} // extern "C"
