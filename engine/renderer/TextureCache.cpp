/*
 * The cache maps a full path, or a caller's key, to a texture and keeps the reference from each
 * new Texture2D until removal. addImage resolves the path through FileUtils, returns any texture
 * already stored and otherwise decodes an Image and stores the result. addImageAsync reads the
 * file's bytes on a worker thread and queues a function for the main thread. That function joins
 * the worker, decodes and stores the texture, and calls the callback. A weak token on the shared
 * AsyncLoads lets queued functions see that the cache is gone.
 */
#include "engine/renderer/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace cocos2d {

namespace {
// The single cache, made on first request; destroyInstance clears it, so a later getInstance makes
// a new one.
TextureCache* cacheInstance = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!cacheInstance)
        cacheInstance = new TextureCache();
    return cacheInstance;
}

void TextureCache::destroyInstance() {
    if (cacheInstance)
        cacheInstance->release();
    cacheInstance = nullptr;
}

// The reading threads of the asynchronous loads, by request number. Each is joined on the main
// thread when its result arrives there, or when the cache goes.
struct TextureCache::AsyncLoads {
    std::mutex mutex;
    std::unordered_map<unsigned int, std::thread> threads;
    unsigned int next = 0;

    // The thread is moved out under the lock and joined outside it, so the mutex is not held while
    // waiting. An id already taken by joinAll returns at once.
    void join(unsigned int id) {
        std::thread thread;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = threads.find(id);
            if (found == threads.end())
                return;
            thread = std::move(found->second);
            threads.erase(found);
        }
        thread.join();
    }

    // Swapping empties the map under the lock, so the joins run without it.
    void joinAll() {
        std::unordered_map<unsigned int, std::thread> running;
        {
            std::lock_guard<std::mutex> lock(mutex);
            running.swap(threads);
        }
        for (auto& entry : running)
            entry.second.join();
    }
};

// Workers capture this and the scheduler, so they are joined before the textures go. Afterwards
// _async is destroyed with the cache, and queued functions find their weak token expired.
TextureCache::~TextureCache() {
    if (_async)
        _async->joinAll();
    removeAllTextures();
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback) {
    if (!_async)
        _async = std::make_shared<AsyncLoads>();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Resolved on the calling thread. An empty path makes the worker read nothing, so the callback
    // gets null.
    const std::string fullPath = keyFor(path);
    std::weak_ptr<AsyncLoads> alive = _async;
    std::lock_guard<std::mutex> lock(_async->mutex);
    // Ids start at 1 and increase with each request; the map insert below is made under the same
    // mutex that join and joinAll take.
    const unsigned int id = ++_async->next;
    // The result arrives as a function queued for the main thread; it does nothing once the cache
    // (and so the weak token) is gone.
    _async->threads[id] = std::thread([this, scheduler, alive, id, fullPath, callback] {
        std::vector<unsigned char> bytes;
        if (!fullPath.empty()) {
            // A file that cannot be opened leaves bytes empty.
            std::ifstream file(fullPath, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        // The bytes are moved into the queued function. this is used only after the weak token
        // shows the cache still exists.
        scheduler->performFunctionInCocosThread([this, alive, id, fullPath, bytes = std::move(bytes), callback] {
            std::shared_ptr<AsyncLoads> loads = alive.lock();
            if (!loads)
                return;
            // Joined here, on the main thread, when the worker has at most its return left to do.
            loads->join(id);
            finishAsync(fullPath, bytes, callback);
        });
    });
}

void TextureCache::finishAsync(const std::string& fullPath, const std::vector<unsigned char>& bytes,
                               const std::function<void(Texture2D*)>& callback) {
    // The cache is checked again because the same path may have been loaded while the file was
    // being read.
    Texture2D* texture = fullPath.empty() ? nullptr : getTextureForKey(fullPath);
    if (!texture && !bytes.empty()) {
        Image image;
        if (image.initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size())))
            texture = addImage(&image, fullPath);
    }
    if (!texture)
        log("TextureCache: could not load \"%s\" asynchronously", fullPath.c_str());
    // The callback runs on failure too, with null.
    if (callback)
        callback(texture);
}

std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& filePath) {
    const std::string fullPath = keyFor(filePath);
    if (fullPath.empty()) {
        log("TextureCache: no picture \"%s\"", filePath.c_str());
        return nullptr;
    }
    // A texture already stored is returned without reading the file again.
    if (Texture2D* cached = getTextureForKey(fullPath))
        return cached;
    Image image;
    if (!image.initWithImageFile(fullPath))
        return nullptr;
    return addImage(&image, fullPath);
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    // An existing key wins: the image is not decoded and the stored texture is not replaced.
    if (Texture2D* cached = getTextureForKey(key))
        return cached;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        // Releasing the failed texture frees the one reference from new.
        texture->release();
        log("TextureCache: could not make a texture for \"%s\"", key.c_str());
        return nullptr;
    }
    texture->setPath(key);
    // The texture is stored with the reference from new, which the remove methods release.
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it == _textures.end()) {
        // Callers may ask by the name they loaded the file with.
        FileUtils* files = FileUtils::getInstance();
        // For example, "hero.png", stored under its full path, is found when asked for by that
        // short name, if the file exists.
        if (!key.empty() && files->isFileExist(key))
            it = _textures.find(files->fullPathForFilename(key));
    }
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    // Linear search by pointer; null or a texture not in the cache changes nothing. The texture is
    // released before its entry is erased.
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    removeTexture(getTextureForKey(key));
}

void TextureCache::removeAllTextures() {
    for (auto& entry : _textures)
        entry.second->release();
    _textures.clear();
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture2D*> unused;
    // A count of 1 means only the cache's reference is left. Textures are gathered first because
    // removeTexture erases from the map.
    for (const auto& entry : _textures)
        if (entry.second->getReferenceCount() == 1)
            unused.push_back(entry.second);
    for (Texture2D* texture : unused)
        removeTexture(texture);
}

} // namespace cocos2d
