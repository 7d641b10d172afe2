/*
 * Runs an update as a chain of two HTTP GETs. update fetches the version file; onVersionFile
 * compares it with the version saved in UserDefault and fetches the package; onPackage unpacks the
 * package into the storage folder and saves the new version. _updating is set at the start and
 * cleared on success or in fail, so only one update runs at a time. Each response callback holds a
 * weak reference to _alive, which dies with the manager, so answers that arrive after destruction
 * are dropped.
 */
#include "engine/extension/AssetsManager.h"

#include "engine/base/data/UserDefault.h"
#include "engine/extension/AssetsPackage.h"
#include "engine/extension/ScrollView.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"

#include <new>

namespace cocos2d {
namespace extension {

AssetsManager* AssetsManager::create(const std::string& packageUrl, const std::string& versionFileUrl,
                                     const std::string& storagePath) {
    return autoreleasedIfInitialised(new (std::nothrow) AssetsManager(), [&](AssetsManager* manager) {
        return manager->initWithUrls(packageUrl, versionFileUrl, storagePath);
    });
}

AssetsManager::~AssetsManager() {
    // Clears the delegate through retainDelegate, letting go of one that was retained when it was
    // set.
    retainDelegate<AssetsManagerDelegateProtocol>(_delegate, nullptr);
}

bool AssetsManager::initWithUrls(const std::string& packageUrl, const std::string& versionFileUrl,
                                 const std::string& storagePath) {
    if (!Node::init())
        return false;
    _packageUrl = packageUrl;
    _versionFileUrl = versionFileUrl;
    _storagePath = storagePath;
    return true;
}

void AssetsManager::setDelegate(AssetsManagerDelegateProtocol* delegate) {
    retainDelegate(_delegate, delegate);
}

std::string AssetsManager::versionKey() const {
    // Keyed by the version file URL, so managers for different version files keep separate
    // versions.
    return "current-version-code" + _versionFileUrl;
}

std::string AssetsManager::getVersion() const {
    return UserDefault::getInstance()->getStringForKey(versionKey());
}

void AssetsManager::deleteVersion() {
    UserDefault::getInstance()->setStringForKey(versionKey(), "");
}

void AssetsManager::update() {
    // A second call while fetching or unpacking is ignored, with no report.
    if (_updating)
        return;
    _updating = true;
    fetch(_versionFileUrl, kMaxVersionBytes, &AssetsManager::onVersionFile);
}

void AssetsManager::fetch(const std::string& url, size_t bound, void (AssetsManager::*then)(bool, const std::string&)) {
    auto* request = new (std::nothrow) network::HttpRequest();
    if (!request) {
        // Reported as a network error, which also clears _updating.
        fail(ErrorCode::NETWORK);
        return;
    }
    request->setUrl(url);
    request->setRequestType(network::HttpRequest::Type::GET);
    // The caller's bound: 4096 bytes for the version file, 64 MiB for the package.
    request->setMaxResponseSize(bound);
    std::weak_ptr<int> alive = _alive;
    request->setResponseCallback([this, alive, then](network::HttpClient*, network::HttpResponse* response) {
        // The manager is gone, so none of its members may be touched.
        if (alive.expired())
            return;
        // Only status 200 counts. Any other code, a failed request or a null response reaches the
        // handler with ok false and an empty body.
        const bool ok = response && response->isSucceed() && response->getResponseCode() == 200;
        const std::vector<char>* body = ok ? response->getResponseData() : nullptr;
        (this->*then)(ok, body ? std::string(body->begin(), body->end()) : std::string());
    });
    network::HttpClient::getInstance()->send(request);
    request->release();
}

void AssetsManager::onVersionFile(bool ok, const std::string& body) {
    if (!ok) {
        fail(ErrorCode::NETWORK);
        return;
    }
    // Compared as exact text, so a trailing newline makes it differ from the saved version and
    // triggers a download.
    if (body == getVersion()) {
        fail(ErrorCode::NO_NEW_VERSION);
        return;
    }
    // Held until the package unpacks and saved only then.
    _newVersion = body;
    fetch(_packageUrl, kMaxPackageBytes, &AssetsManager::onPackage);
}

// The delegate may release this manager (its only owner being a script): it stays alive until
// the report is done.
void AssetsManager::onPackage(bool ok, const std::string& body) {
    if (!ok) {
        fail(ErrorCode::NETWORK);
        return;
    }
    retain();
    if (AssetsManagerDelegateProtocol* delegate = _delegate) {
        KeepAlive hold(delegate);
        // Progress is reported once, as 100, after the whole package has arrived.
        delegate->onProgress(100);
    }
    // A folder that cannot be made is reported as CREATE_FILE, without the archive being opened.
    const bool folder = FileUtils::getInstance()->createDirectory(_storagePath);
    const UnpackResult unpacked =
        folder ? unpackArchive(body, _storagePath, kMaxUnpackedBytes) : UnpackResult::CannotWrite;
    if (unpacked == UnpackResult::Done) {
        // Saved before onSuccess, so the delegate already sees the new version through getVersion.
        UserDefault::getInstance()->setStringForKey(versionKey(), _newVersion);
        // Cleared before the callback, so onSuccess may start another update.
        _updating = false;
        if (AssetsManagerDelegateProtocol* delegate = _delegate) {
            KeepAlive hold(delegate);
            delegate->onSuccess();
        }
    } else {
        // Write failures map to CREATE_FILE and a bad archive to UNCOMPRESS. Files already written
        // stay in place, and the previously saved version is kept.
        fail(unpacked == UnpackResult::CannotWrite ? ErrorCode::CREATE_FILE : ErrorCode::UNCOMPRESS);
    }
    release();
}

void AssetsManager::fail(ErrorCode code) {
    // Cleared before the delegate call, so onError may call update again.
    _updating = false;
    if (AssetsManagerDelegateProtocol* delegate = _delegate) {
        KeepAlive hold(delegate);
        // Sent as the enum's position, so NETWORK arrives as 1.
        delegate->onError(static_cast<int>(code));
    }
}

} // namespace extension
} // namespace cocos2d
