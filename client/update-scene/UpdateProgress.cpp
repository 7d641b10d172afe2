/*
 * Turns the updater's download and unzip reports into the numbers the update scene shows.
 * onDownload and onUnzip store clamped fractions and counters, and each ends in
 * updateShownPercent, which weighs download and unpack as equal halves of one percent. statusText
 * and the two trace methods only read that state, and the trace methods also remember what they
 * last handed out. reset clears a run's state but keeps the speed sample, so a retry starts with
 * the last smoothed speed.
 */
#include "client/update-scene/UpdateProgress.h"

#include "client/updater/UpdaterOutput.h"

#include <algorithm>
#include <climits>

namespace zant {

namespace {

const double kMegabyte = 1048576.0;

float clampUnit(double value) {
    return static_cast<float>(std::min(1.0, std::max(0.0, value)));
}

} // namespace

UpdateProgress::UpdateProgress(Clock clock) : _clock(std::move(clock)) {}

void UpdateProgress::reset() {
    _downloadFraction = 0.0f;
    _unzipFraction = 0.0f;
    _shownPercent = 0.0f;
    _downloadsComplete = false;
    _unpacking = false;
    _unpackComplete = false;
    _packageNumber = 0;
    _packageCount = 0;
    _megabytesDone = 0.0;
    _megabytesTotal = 0.0;
    _speed = 0.0f;
    _remainingSeconds = 0;
    _downloadPercent = 0;
    // With -100, the first takeDownloadTrace is due at any percent. With -1, package index 0
    // counts as a new package.
    _tracedDownloadPercent = -100;
    _tracedPackageIndex = -1;
}

// The first sample of the process gives no speed; afterwards the speed moves only once half a
// second has passed, smoothed so that one slow or fast burst does not make it jump.
void UpdateProgress::sampleSpeed(int64_t done) {
    const auto now = _clock();
    if (!_sampleStarted) {
        _sampleStarted = true;
        _sampleTime = now;
        _sampleBytes = done;
    }
    const double elapsed = std::chrono::duration<double>(now - _sampleTime).count();
    if (elapsed < 0.5)
        return;
    // A smoothed speed of 0 counts as no history, so the first real sample is taken as it is.
    // Example: 2,097,152 more bytes over 0.5 s gives 4 MB/s. With a previous speed of 2 MB/s, the
    // new speed is 4 x 0.4 + 2 x 0.6 = 2.8.
    const double instant = std::max(0.0, (done - _sampleBytes) / kMegabyte / elapsed);
    _smoothedSpeed = static_cast<float>(_smoothedSpeed > 0.0f ? instant * 0.4 + _smoothedSpeed * 0.6 : instant);
    _sampleTime = now;
    _sampleBytes = done;
}

void UpdateProgress::onDownload(int64_t total, int64_t done) {
    total = std::max<int64_t>(total, 0);
    done = std::min(std::max<int64_t>(done, 0), total);
    // Nothing to fetch is everything fetched.
    const double fraction = total > 0 ? static_cast<double>(done) / total : 1.0;
    // The cast truncates, so 0.999 gives 99, and 100 is reached only when done equals total.
    _downloadPercent = static_cast<int>(fraction * 100.0);

    sampleSpeed(done);
    // Cut to what an int holds: converting a larger double is undefined.
    const double remaining = _smoothedSpeed > 0.01f ? (total - done) / kMegabyte / _smoothedSpeed : 0.0;
    _remainingSeconds = static_cast<int>(std::min(remaining, static_cast<double>(INT_MAX)));
    if (done >= total)
        _downloadsComplete = true;
    _downloadFraction = clampUnit(fraction);
    _megabytesDone = done / kMegabyte;
    _megabytesTotal = total / kMegabyte;
    _speed = _smoothedSpeed;
    updateShownPercent();
}

bool UpdateProgress::onUnzip(int packageIndex, int packageCount, int64_t unpackedBytes, int64_t totalBytes) {
    if (packageCount <= 0)
        return false;
    // A package of zero bytes counts as fully unpacked.
    _unzipFraction = totalBytes > 0 ? clampUnit(static_cast<double>(unpackedBytes) / totalBytes) : 1.0f;
    // packageIndex is zero-based while a package is unpacking, and an index equal to or past the
    // count reports that every package is done. Example: index 2 of 3 shows package 3/3 still
    // running, and index 3 of 3 marks the unpack complete.
    if (packageIndex < packageCount) {
        _packageNumber = packageIndex + 1;
    } else {
        _packageNumber = packageCount;
        _unpackComplete = true;
    }
    _packageCount = packageCount;
    // The unpack line takes over only once downloads are complete or the last package is done.
    // Unzip reports that come while downloads still run leave the download line on screen.
    if (_downloadsComplete || packageIndex >= packageCount)
        _unpacking = true;
    updateShownPercent();
    return true;
}

// 100 % only once everything is fetched and unpacked; the bar never moves back.
void UpdateProgress::updateShownPercent() {
    // Example: a download fraction of 1.0 and an unzip fraction of 0.99 give 99.5, which is
    // truncated to 99. Both fractions at 1.0 give 100, but only when both complete flags are also
    // set.
    const double overall = (_unzipFraction * 0.5 + _downloadFraction * 0.5) * 100.0;
    int percent = static_cast<int>(std::min(100.0, std::max(0.0, overall)));
    if (percent == 100 && !(_downloadsComplete && _unpackComplete))
        percent = 99;
    _shownPercent = std::max(_shownPercent, static_cast<float>(percent));
}

std::string UpdateProgress::statusText(const std::string& updateWord) const {
    if (_unpacking)
        return formatText("Đang giải nén gói %d/%d (%d%%)", _packageNumber, _packageCount, shownPercent());
    return formatText("%s %d%%  %.0f/%.0f MB  %.1f MB/s  ~%d:%02d", updateWord.c_str(), shownPercent(), _megabytesDone,
                      _megabytesTotal, _speed, _remainingSeconds / 60, _remainingSeconds % 60);
}

std::string UpdateProgress::takeDownloadTrace() {
    // A line is due once the percent has grown by 3 since the last traced one. Example: after
    // tracing 40, the values 41 and 42 give nothing and 43 is handed out. At 100, every call hands
    // out a line.
    if (_downloadPercent - _tracedDownloadPercent < 3 && _downloadPercent < 100)
        return std::string();
    _tracedDownloadPercent = _downloadPercent;
    return formatText(".. %d%%  %.0f/%.0fMB  %.1fMB/s  ETA %d:%02d", _downloadPercent, _megabytesDone, _megabytesTotal,
                      _speed, _remainingSeconds / 60, _remainingSeconds % 60);
}

std::string UpdateProgress::takeUnzipTrace(int packageIndex, int packageCount, int entryIndex, int entryCount) {
    // One line per package, and only once the unpack line is showing.
    if (!_unpacking || packageIndex == _tracedPackageIndex)
        return std::string();
    _tracedPackageIndex = packageIndex;
    return formatText(".. giai nen %d/%d  entry %d/%d  %d%%", packageIndex, packageCount, entryIndex, entryCount,
                      shownPercent());
}

} // namespace zant
