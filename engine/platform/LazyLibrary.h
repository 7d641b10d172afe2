#pragma once

// A shared library opened the first time one of its functions is called. Only libcurl and OpenSSL
// are reached this way: together they bring some thirty libraries that a start would otherwise
// load before anything runs, for a first request that often comes later, on the TLS warm-up
// thread. Each has one small file that defines the functions the program calls, with the
// library's own declarations, and forwards every call to the library:
//
//     CURLcode curl_easy_perform(CURL* handle) {
//         CC_LAZY_FORWARD(curlLibrary(), curl_easy_perform, CURLE_FAILED_INIT, handle);
//     }
//
// Those files are built with hidden visibility (engine/CMakeLists.txt): a forwarder exported from
// a binary would take the library's own internal calls, and those of any library linked against
// it, away from the library. The exports test checks every built binary for that.
// A library or function that cannot be found makes the call fail the way the library reports
// its own failures (a null handle, an error code), logged once with the loader's reason.

#include <mutex>

namespace cocos2d {

class LazyLibrary {
public:
    // soname: the library's run-time name ("libcurl.so.4"), the one its headers belong to.
    explicit LazyLibrary(const char* soname) : _soname(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the library now (once; any thread). False when it cannot be opened.
    bool load();
    // The named function; null when the library or the function is missing.
    void* symbol(const char* name);

private:
    const char* _soname;
    std::once_flag _once;
    void* _handle = nullptr;
};

// The function `name` of `library`, typed like the declaration `declared`.
template <typename Function>
Function lazyFunction(LazyLibrary& library, Function declared, const char* name) {
    (void)declared;
    return reinterpret_cast<Function>(library.symbol(name));
}

} // namespace cocos2d

#define CC_LAZY_FUNCTION(library, name) cocos2d::lazyFunction(library, &name, #name)

// The body of a forwarding definition: the result of `name` of `library` called with the
// arguments, or `failure` (void() where there is no result) when the library or function is missing.
#define CC_LAZY_FORWARD(library, name, failure, ...)                                                                   \
    static const auto real = CC_LAZY_FUNCTION(library, name);                                                          \
    return real ? real(__VA_ARGS__) : failure
