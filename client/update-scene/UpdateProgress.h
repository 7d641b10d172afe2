#pragma once

// What the update scene shows about a running update: download and unpack fractions turned into
// one percent that never moves back and stops at 99 until everything is unpacked, the package
// being unpacked, megabytes, a smoothed download speed and the time left. The speed sample lives
// across attempts; the rest starts again with every gateway request.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace zant {

class UpdateProgress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit UpdateProgress(Clock clock = std::chrono::steady_clock::now);
    void setClock(Clock clock) { _clock = std::move(clock); }

    // Everything but the speed sample back to zero.
    void reset();

    // Bytes of all packages and bytes done (cut to the total). A total of 0 counts as complete.
    void onDownload(int64_t total, int64_t done);
    // False (and nothing changes) when packageCount is 0 or less.
    bool onUnzip(int packageIndex, int packageCount, int64_t unpackedBytes, int64_t totalBytes);

    int shownPercent() const { return static_cast<int>(_shownPercent); }
    // The status line: the unpack line while unpacking, else the download line led by updateWord.
    std::string statusText(const std::string& updateWord) const;

    // The trace line due after onDownload / onUnzip (entry counts only for the text), or an
    // empty string when none is due; each line is handed out once.
    std::string takeDownloadTrace();
    std::string takeUnzipTrace(int packageIndex, int packageCount, int entryIndex, int entryCount);

    float downloadFraction() const { return _downloadFraction; }
    float unzipFraction() const { return _unzipFraction; }
    bool downloadsComplete() const { return _downloadsComplete; }
    bool unpacking() const { return _unpacking; }
    bool unpackComplete() const { return _unpackComplete; }
    int packageNumber() const { return _packageNumber; }
    int packageCount() const { return _packageCount; }
    double megabytesDone() const { return _megabytesDone; }
    double megabytesTotal() const { return _megabytesTotal; }
    float speed() const { return _speed; }
    int remainingSeconds() const { return _remainingSeconds; }

private:
    void sampleSpeed(int64_t done);
    void updateShownPercent();

    Clock _clock;

    float _downloadFraction = 0.0f;
    float _unzipFraction = 0.0f;
    float _shownPercent = 0.0f;
    bool _downloadsComplete = false;
    bool _unpacking = false;
    bool _unpackComplete = false;
    int _packageNumber = 0;
    int _packageCount = 0;
    double _megabytesDone = 0.0;
    double _megabytesTotal = 0.0;
    float _speed = 0.0f;
    int _remainingSeconds = 0;
    int _downloadPercent = 0;
    int _tracedDownloadPercent = -100;
    int _tracedPackageIndex = -1;

    // Never reset: the speed carries over into a retry.
    bool _sampleStarted = false;
    std::chrono::steady_clock::time_point _sampleTime;
    int64_t _sampleBytes = 0;
    float _smoothedSpeed = 0.0f;
};

} // namespace zant
