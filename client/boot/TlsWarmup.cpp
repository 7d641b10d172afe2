#include "client/boot/TlsWarmup.h"

#include "client/common/ClientSettings.h"
#include "engine/network/OpenSslLibrary.h"
#include "os/DebugOutput.h"
#include "os/files/CaBundle.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

namespace zant {

namespace {

long millisecondsSince(std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1000000);
}

// One connection without a transfer; the result code is all the caller wants to know.
CURLcode connectOnce(const std::string& url, const std::string& caBundlePath) {
    CURL* curl = curl_easy_init();
    if (!curl)
        return CURLE_FAILED_INIT;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode code =
        os::trustCaBundle(curl, url, caBundlePath, "TLS warm-up") ? curl_easy_perform(curl) : CURLE_SSL_CACERT_BADFILE;
    curl_easy_cleanup(curl);
    return code;
}

// libcurl's global set-up starts OpenSSL (its configuration, its algorithms); it is done at the
// start of the warm-up thread, so that the main thread goes on with the start meanwhile (the
// loading of both libraries included). The set-up is thread-safe in the libcurl the program
// uses, should the updater get there first.
void setUpThenWarmUp(std::unique_ptr<TlsWarmupRecord> record) {
    const auto start = std::chrono::steady_clock::now();
    // OpenSSL stays up until the process is gone: this detached thread may still be setting it
    // up, or be in a handshake, when the program ends. Told before libcurl starts it.
    cocos2d::network::setUpOpenSsl();
    const CURLcode init = curl_global_init(CURL_GLOBAL_ALL);
    record->globalInitMs = millisecondsSince(start);
    if (init != CURLE_OK) {
        char line[160];
        std::snprintf(line, sizeof(line), "[ZANT] TLS warm-up: curl_global_init loi %d (%ld ms) - bo qua\n",
                      static_cast<int>(init), record->globalInitMs);
        getTlsWarmupState().exchange(kTlsWarmupIdle);
        os::debugOutput(line);
        return;
    }
    runTlsWarmup(std::move(record));
}

} // namespace

std::atomic<int>& getTlsWarmupState() {
    static std::atomic<int> state{kTlsWarmupIdle};
    return state;
}

bool isTlsWarmupRunning() {
    return getTlsWarmupState().load() == kTlsWarmupRunning;
}

void startTlsWarmup() {
    static bool started = false;
    if (started)
        return;
    started = true;

    auto record = std::make_unique<TlsWarmupRecord>();
    record->caBundlePath = os::caBundlePath();
    getTlsWarmupState().exchange(kTlsWarmupRunning);
    try {
        std::thread(setUpThenWarmUp, std::move(record)).detach();
    } catch (const std::system_error&) {
        getTlsWarmupState().exchange(kTlsWarmupIdle);
        os::debugOutput("[ZANT] TLS warm-up: khong tao duoc luong - bo qua\n");
    }
}

void runTlsWarmup(std::unique_ptr<TlsWarmupRecord> record) {
    const auto start = std::chrono::steady_clock::now();
    const std::string host = patchServerHost();
    const CURLcode code = connectOnce("https://" + host + "/", record->caBundlePath);
    getTlsWarmupState().exchange(kTlsWarmupDone);

    char line[224];
    std::snprintf(line, sizeof(line),
                  "[ZANT] TLS warm-up %s: %ld ms (curl_global_init %ld ms tren main), CURLcode=%d%s\n", host.c_str(),
                  millisecondsSince(start), record->globalInitMs, static_cast<int>(code),
                  record->caBundlePath.empty() ? " (khong thay cacert.pem)" : "");
    os::debugOutput(line);
}

} // namespace zant
