// The worker's reports, turned into progress, status texts and alerts.
#include "client/update-scene/AutoUpdate.h"

#include "client/common/SplitString.h"
#include "client/updater/ResUpdater.h"
#include "client/updater/UpdaterOutput.h"
#include "engine/base/Log.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace zant {

namespace {

// The worker's text for a failed download is "<curl code>,<HTTP status>".
bool isNotFound(const std::string& text) {
    // For example, "7,404" splits into two pieces whose second is "404" and counts as not found.
    // "7,500", or text with no comma, does not.
    std::vector<std::string> pieces;
    splitString(text, ",", pieces);
    return pieces.size() == 2 && pieces[1] == "404";
}

} // namespace

void AutoUpdate::endWorker(const char* logLine) {
    // The worker is deleted before leave, so getWorker is already null when the completion runs.
    _worker.reset();
    cocos2d::log("%s", logLine);
    leave();
}

void AutoUpdate::onNoUpdate() {
    endWorker("no update");
}

void AutoUpdate::onUpdateOk() {
    endWorker("update ok");
}

void AutoUpdate::onProgress(int64_t total, int64_t done) {
    _progress.onDownload(total, done);
    showProgress();
    // An empty trace means the progress has no line to record for this report.
    const std::string trace = _progress.takeDownloadTrace();
    if (!trace.empty())
        traceSink(trace);
}

void AutoUpdate::onUnzipProgress(int packageIndex, int packageCount, int entryIndex, int entryCount,
                                 int64_t unpackedBytes, int64_t totalBytes) {
    // When the progress declines the report, nothing is drawn and nothing is traced.
    if (!_progress.onUnzip(packageIndex, packageCount, unpackedBytes, totalBytes))
        return;
    showProgress();
    const std::string trace = _progress.takeUnzipTrace(packageIndex, packageCount, entryIndex, entryCount);
    if (!trace.empty())
        traceSink(trace);
}

void AutoUpdate::showProgress() {
    // The layout's bar and the scene's pill get the same whole-number percent. The layout's bar is
    // updated even though it is hidden.
    const int percent = _progress.shownPercent();
    if (_loadingBar)
        _loadingBar->setPercent(static_cast<float>(percent));
    _scene.drawProgressPill(static_cast<float>(percent));
    setStatus(_progress.statusText(_texts.get("au_update")));
}

void AutoUpdate::setStatus(const std::string& text) {
    if (_messageText)
        _messageText->setString(text);
    _scene.setStatus(text);
}

void AutoUpdate::onError(int errorId, const std::string& text) {
    std::string message;
    // Ids 0 to 3 each pick a text. For id 1, a 404 picks the not-found text; otherwise the
    // worker's raw text is appended to the generic download error.
    switch (errorId) {
    case 0:
        message = _texts.get("reserr_0");
        break;
    case 1:
        message = isNotFound(text) ? _texts.get("reserr_1_1") : _texts.get("reserr_1_0") + " " + text;
        break;
    case 2:
        message = _texts.get("reserr_2");
        break;
    case 3:
        message = _texts.get("reserr_3");
        break;
    default:
        message = "unkown";
        break;
    }
    traceSink(formatText("!! LOI eid=%d (%s)", errorId, text.c_str()));
    // The failed worker is deleted before the alert, and showAlert releases the update lock. The
    // alert's retry starts over from the gateway request, which makes a new worker.
    _worker.reset();
    showAlert(message, [this] { requestGateway(); });
}

} // namespace zant
