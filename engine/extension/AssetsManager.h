#pragma once

#include "engine/2d/Node.h"

#include <memory>
#include <string>

namespace cocos2d {
namespace extension {

// Told how an update goes. The bodies do nothing: a delegate overrides what it wants.
class AssetsManagerDelegateProtocol {
public:
    virtual ~AssetsManagerDelegateProtocol() = default;
    // `errorCode` is an AssetsManager::ErrorCode.
    virtual void onError(int errorCode) {}
    virtual void onProgress(int percent) {}
    virtual void onSuccess() {}
};

// Brings a folder up to a version published on a server: update() fetches the version file;
// when its text differs from the version installed last, it fetches the package (a zip
// archive), unpacks it into the storage folder, remembers the version and reports success.
// Everything is reported on the main thread to the delegate (retained while set when it is a
// cocos2d::Ref). The archive is checked before anything is written: no entry may leave the
// folder and the unpacked total is bounded.
// update() is the engine's name for starting an update; it hides the node's frame update, which
// this node does not take.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
class AssetsManager : public Node {
public:
    enum class ErrorCode {
        CREATE_FILE,
        NETWORK,
        NO_NEW_VERSION,
        UNCOMPRESS,
    };
    // Bounds of what a server can make the manager hold.
    static constexpr size_t kMaxVersionBytes = 4096;
    static constexpr size_t kMaxPackageBytes = 64u << 20;
    static constexpr size_t kMaxUnpackedBytes = 256u << 20;

    static AssetsManager* create(const std::string& packageUrl, const std::string& versionFileUrl,
                                 const std::string& storagePath);

    void setDelegate(AssetsManagerDelegateProtocol* delegate);
    AssetsManagerDelegateProtocol* getDelegate() const { return _delegate; }

    // Starts an update unless one is running.
    void update();
    bool isUpdating() const { return _updating; }
    // The version installed last ("" when none), kept in UserDefault per version file URL.
    std::string getVersion() const;
    void deleteVersion();

    const std::string& getPackageUrl() const { return _packageUrl; }
    const std::string& getVersionFileUrl() const { return _versionFileUrl; }
    const std::string& getStoragePath() const { return _storagePath; }

protected:
    AssetsManager() = default;
    ~AssetsManager() override;

private:
    bool initWithUrls(const std::string& packageUrl, const std::string& versionFileUrl, const std::string& storagePath);
    void onVersionFile(bool ok, const std::string& body);
    void onPackage(bool ok, const std::string& body);
    // Sends a GET whose answer reaches `then` only while this manager lives.
    void fetch(const std::string& url, size_t bound, void (AssetsManager::*then)(bool, const std::string&));
    void fail(ErrorCode code);
    std::string versionKey() const;

    std::string _packageUrl;
    std::string _versionFileUrl;
    std::string _storagePath;
    std::string _newVersion;
    AssetsManagerDelegateProtocol* _delegate = nullptr;
    bool _updating = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

} // namespace extension
} // namespace cocos2d
