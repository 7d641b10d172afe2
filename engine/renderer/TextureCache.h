#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

class Image;
class Texture2D;

// Textures by full path (or by the key given with an image), each loaded once. Main thread.
class TextureCache : public Ref {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // Finds the file through FileUtils. A missing or undecodable file gives null and a log line.
    Texture2D* addImage(const std::string& filePath);
    // The file is read on a worker thread; on a later frame, on the main thread, the texture is
    // made (or found in the cache) and handed to the callback: null when the file is missing or
    // not a picture.
    void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);
    // Replaces nothing: an existing texture under the key is returned as is.
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache() override;
    std::string keyFor(const std::string& path) const;
    void finishAsync(const std::string& fullPath, const std::vector<unsigned char>& bytes,
                     const std::function<void(Texture2D*)>& callback);

    struct AsyncLoads;

    std::unordered_map<std::string, Texture2D*> _textures;
    std::shared_ptr<AsyncLoads> _async;
};

} // namespace cocos2d
