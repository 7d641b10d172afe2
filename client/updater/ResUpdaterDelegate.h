#pragma once

#include <cstdint>
#include <string>

namespace zant {

// The owner of an updater worker (the update controller). The worker calls these only on the
// main thread; after onNoUpdate, onUpdateOk or onError the owner deletes the worker.
class ResUpdaterDelegate {
public:
    virtual ~ResUpdaterDelegate() = default;
    virtual void onNoUpdate() = 0;
    virtual void onUpdateOk() = 0;
    // Bytes of all queued packages, and bytes downloaded or unpacked so far (never above total).
    virtual void onProgress(int64_t total, int64_t done) = 0;
    // Error ids: 0 a package file cannot be written or renamed, 1 download failed ("<curl
    // code>,<HTTP status>"), 2 MD5 mismatch, 3 unpacking failed (the package's file name).
    virtual void onError(int errorId, const std::string& text) = 0;
    virtual void onUnzipProgress(int packageIndex, int packageCount, int entryIndex, int entryCount,
                                 int64_t unpackedBytes, int64_t totalBytes) {}
};

} // namespace zant
