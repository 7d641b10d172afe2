// The worker's first half, on the main thread: sign check, resource list and task queue.
#include "client/updater/ResUpdater.h"

#include "client/common/ClientSettings.h"
#include "client/updater/GuardedGet.h"
#include "client/updater/LocalResState.h"
#include "client/updater/ResUpdaterDelegate.h"
#include "client/updater/UpdaterFolders.h"
#include "client/updater/UpdaterOutput.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cstdint>
#include <set>

using cocos2d::FileUtils;
using cocos2d::network::HttpResponse;

namespace zant {

namespace {

// A size beyond the bound is no real package; such a list is malformed.
bool sizesWithinBound(const ResList& list) {
    const int64_t bound = updateMaxPackageBytes();
    return std::all_of(list.entries.begin(), list.entries.end(),
                       [bound](const ResTask& entry) { return entry.size <= bound; });
}

} // namespace

void upgradePatchUrl(std::string& url) {
    const std::string host = patchServerHost();
    const std::string plain = "http://" + host + "/";
    if (url.compare(0, plain.size(), plain) == 0)
        url = "https://" + host + "/" + url.substr(plain.size());
}

ResUpdater::ResUpdater(ResUpdaterDelegate* delegate, const std::string& listUrl)
    : _delegate(delegate), _place(currentApplyPlace()), _alive(std::make_shared<int>(0)) {
    const size_t slash = listUrl.find_last_of("/\\");
    if (slash == std::string::npos) {
        _listFileName = listUrl;
    } else {
        _baseUrl = listUrl.substr(0, slash + 1);
        _listFileName = listUrl.substr(slash + 1);
    }
    upgradePatchUrl(_baseUrl);
}

void ResUpdater::start() {
    checkSign();
}

void ResUpdater::setConnectTimeout(int seconds) {
    if (seconds >= 0)
        _connectTimeout = seconds;
}

// Downloaded contents survive only when they were made for the same sign and reach beyond the
// packaged serial; anything else is removed before the list is fetched.
void ResUpdater::checkSign() {
    FileUtils* files = FileUtils::getInstance();
    // The local state below must describe whole packages only.
    recoverInterruptedApply(_place);
    _packageSign = "NONE";
    if (files->isFileExist("rova/ResSignSn")) {
        const std::string text = files->getStringFromFile("rova/ResSignSn");
        cocos2d::log("ResSignSn: %s", text.c_str());
        std::string sign;
        int serial = 0;
        if (parseSignSerial(text, sign, serial)) {
            _packageSign = sign;
            _packageSerial = serial;
        }
    }
    if (_packageSign == "NONE") {
        files->removeDirectory(_place.resourcesDir);
        files->removeDirectory(_place.downloadsDir);
        cocos2d::log("ResSignSn is 'NONE', no update.");
        _delegate->onNoUpdate();
        return;
    }

    const std::string localFile = _place.resourcesDir + "LocalResSignSn";
    if (files->isFileExist(localFile)) {
        const std::string text = files->getStringFromFile(localFile);
        cocos2d::log("LocalResSignSn: %s", text.c_str());
        std::string sign;
        int serial = 0;
        const bool twoPieces = parseSignSerial(text, sign, serial);
        if (twoPieces)
            _localSerial = serial;
        if (!twoPieces || sign != _packageSign || _packageSerial >= _localSerial) {
            _localSerial = 0;
            files->removeDirectory(_place.resourcesDir);
            files->removeDirectory(_place.downloadsDir);
            cocos2d::log("Remove exter caches Resources, Downloads!");
        }
    }
    requestResList();
}

void ResUpdater::requestResList() {
    const std::string url = _baseUrl + _listFileName;
    cocos2d::log("get remote %s", _listFileName.c_str());
    traceSink("GET reslist " + url);

    // The worker may be deleted before the answer comes; the token tells.
    sendGuardedGet(url, _alive, [this](HttpResponse* response) { onResListResponse(response); });
}

void ResUpdater::onResListResponse(HttpResponse* response) {
    const int realSerial = std::max(_localSerial, _packageSerial);
    if (!response->isSucceed() || response->getResponseCode() != 200) {
        const int status = static_cast<int>(response->getResponseCode());
        cocos2d::log("URL '%s' rc:%d msg:%s", response->getHttpRequest()->getUrl(), status, response->getErrorBuffer());
        traceSink(formatText("RESLIST FAIL rc=%d", status));
        _delegate->onNoUpdate();
        return;
    }

    const std::vector<char>& body = *response->getResponseData();
    ResList list;
    int jsonError = 0;
    const ResListStatus status = parseResList(body.empty() ? "" : body.data(), body.size(), list, jsonError);
    if (status == ResListStatus::JsonError) {
        cocos2d::log("%s jsonerr: %d", _listFileName.c_str(), jsonError);
        _delegate->onNoUpdate();
        return;
    }
    if (status == ResListStatus::FormatError || !sizesWithinBound(list)) {
        cocos2d::log("remote %s formate error!", _listFileName.c_str());
        _delegate->onNoUpdate();
        return;
    }
    if (list.sign != _packageSign) {
        cocos2d::log("res sign diff('%s'  '%s')!", _packageSign.c_str(), list.sign.c_str());
        _delegate->onNoUpdate();
        return;
    }
    if (!list.entries.empty()) {
        _remoteSerial = list.entries.back().serial;
        cocos2d::log("RemoteResSignSn: %s  %d", list.sign.c_str(), _remoteSerial);
    }
    traceSink(formatText("reslist OK n=%d remoteSn=%d realSn=%d", static_cast<int>(list.entries.size()), _remoteSerial,
                         realSerial));
    if (realSerial >= _remoteSerial) {
        cocos2d::log("resource is the new, no update.");
        traceSink("KHONG update (realSn>=remoteSn) -> vao game");
        _delegate->onNoUpdate();
        return;
    }
    if (!queueTasks(list, realSerial)) {
        cocos2d::log("remote %s formate error!", _listFileName.c_str());
        _delegate->onNoUpdate();
        return;
    }
    traceSink(formatText("can tai %d file, %.1f MB", static_cast<int>(_tasks.size()), _totalSize / 1048576.0));
    FileUtils::getInstance()->createDirectory(_place.downloadsDir);
    startDownloads();
}

// Every element above the real serial, in list order. Two queued packages with one name would
// share one file, and a total beyond 64 bits cannot be counted, so such lists are malformed.
bool ResUpdater::queueTasks(const ResList& list, int realSerial) {
    std::set<std::string> names;
    _tasks.clear();
    _totalSize = 0;
    for (const ResTask& entry : list.entries) {
        if (entry.serial <= realSerial)
            continue;
        if (!names.insert(entry.name).second || entry.size > INT64_MAX - _totalSize) {
            _tasks.clear();
            _totalSize = 0;
            return false;
        }
        _tasks.push_back(entry);
        _totalSize += entry.size;
    }
    return true;
}

} // namespace zant
