#pragma once

// The TLS warm-up: one connection to the patch server on a background thread at start-up, so
// that libcurl, the CA store and the TLS stack are initialised before the updater's first request.
// It transfers no data; its only outputs are its state and one diagnostic line.

#include <atomic>
#include <memory>
#include <string>

namespace zant {

enum TlsWarmupStateValue {
    kTlsWarmupIdle = 0,    // not started, or the start failed
    kTlsWarmupRunning = 1, // the thread exists and has not finished
    kTlsWarmupDone = 2,    // the thread made its one attempt, successful or not
};

// The process-wide state; written by exchange, read by load.
std::atomic<int>& getTlsWarmupState();
bool isTlsWarmupRunning();

// What the warm-up thread gets; the thread releases it.
struct TlsWarmupRecord {
    std::string caBundlePath; // os::caBundlePath(); a missing bundle refuses the connection
    long globalInitMs = 0;    // time curl_global_init took (at the start of the warm-up thread)
};

// Main thread, once per process: starts the detached warm-up thread, which does libcurl's global
// set-up first. Later calls do nothing.
void startTlsWarmup();

// Body of the warm-up thread: connects to "https://" + patchServerHost() + "/" (3 s to connect,
// 5 s in all) trusting only the record's CA bundle (none connects when it is missing), sets the
// state to done and sends its diagnostic line to the debug output.
void runTlsWarmup(std::unique_ptr<TlsWarmupRecord> record);

} // namespace zant
